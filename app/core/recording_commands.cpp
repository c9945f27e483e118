// The recordings of the Tools menu: recording the line, playing a recording, the track as GPX.
#include "app/core/recording_commands.h"

#include <string>

#include "app/core/acquisition.h"
#include "base/cp1252.h"
#include "i18n/text_helpers.h"
#include "recording/gpx_file.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane {

namespace {

constexpr const char* RecordingFilter = "NMEA (*.nmea *.nma *.log *.txt);;* (*)";
constexpr const char* TrackFilter = "GPX (*.gpx)";

// A row of the loaded file, or the shipped text for a language file from before these rows.
std::string orShipped(const LanguageTable& texts, const std::string& found, const char* english, const char* german) {
    if (!found.empty()) return found;
    return ExpandLineBreaks(texts.currentLanguage == "german" ? german : english);
}
std::string rowOr(const LanguageTable& texts, MessageRow row, const char* english, const char* german) {
    return orShipped(texts, texts.message(row), english, german);
}
std::string rowOr(const LanguageTable& texts, TextRow row, const char* english, const char* german) {
    return orShipped(texts, texts.text(row), english, german);
}

// A menu row. A language file from before these rows leaves the window's own (German) caption
// in it, which is not what a user of another language should read.
std::string menuRow(const LanguageTable& texts, MenuCaptionRow row, const char* english, const char* german) {
    const std::string& found = texts.menuCaption(row);
    const bool inGerman = texts.currentLanguage == "german";
    // For example, with the language "french" and a found caption equal to PlayGerman, PlayEnglish
    // is returned. With the language "german" and nothing found, PlayGerman is returned.
    if (found.empty() || (!inGerman && found == german)) return inGerman ? german : english;
    return found;
}

constexpr const char* RecordEnglish = "&Record the receiver...";
constexpr const char* RecordGerman = "Empf\xE4nger &aufzeichnen...";
constexpr const char* PlayEnglish = "&Play a recording...";
constexpr const char* PlayGerman = "Aufzeichnung &abspielen...";
constexpr const char* SpeedEnglish = "Play &speed: #1\xD7";
constexpr const char* SpeedGerman = "Abspiel&tempo: #1\xD7";
constexpr const char* SaveTrackEnglish = "Save track as &GPX...";
constexpr const char* SaveTrackGerman = "Spur als &GPX speichern...";

// A menu caption as a dialog's title: without its access key mark and its dots.
std::string dialogTitle(std::string caption) {
    // For example, "&Play a recording..." becomes "Play a recording": every ampersand is removed,
    // then the trailing dots and spaces.
    std::erase(caption, '&');
    while (!caption.empty() && (caption.back() == '.' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

// Paths are the system's bytes (UTF-8); the window shows Windows-1252.
std::string shown(const std::filesystem::path& path) {
    return utf8ToCp1252(path.string(), MalformedUtf8::ByteItself);
}

// "YYYY-MM-DD_HH-MM-SS" + extension in local time, as the recordings are named.
std::filesystem::path stampedName(const std::filesystem::path& folder, std::time_t now, const char* extension) {
    // Only the file name of defaultRecordingPath is used: its stamp stays, its extension is
    // replaced, and the file is placed in folder/tracks.
    std::filesystem::path path = defaultRecordingPath(folder, now);
    // The recordings' own folder, one level up, is left for the tracks.
    return folder / "tracks" / path.filename().replace_extension(extension);
}

}  // namespace

void RecordingCommands::MExtra_Click(int index) {
    switch (index) {
        case cmd::MExtra::Record:
            // Record toggles. An open recorder is closed; otherwise, when there is both a line and
            // dialogs, a save dialog proposes the default recording path.
            if (recording()) {
                stopRecording();
            } else if (platform_.line != nullptr && platform_.dialogs != nullptr) {
                const std::string title =
                    dialogTitle(menuRow(acq_.texts, MenuCaptionRow::Record, RecordEnglish, RecordGerman));
                const auto path = platform_.dialogs->saveFile(
                    title, defaultRecordingPath(platform_.dataFolder, now()).string(), RecordingFilter);
                // A cancelled dialog, or a path that is absent or empty, starts nothing.
                if (path && !path->empty()) startRecording(*path);
            }
            break;
        case cmd::MExtra::Play:
            chooseAndPlay();
            break;
        case cmd::MExtra::PlaySpeed: {
            // Round the factors, and back to 1 after 10.
            int next = PlayedRecording::Speeds[0];
            for (const int factor : PlayedRecording::Speeds)
                if (factor > speed_) {
                    next = factor;
                    break;
                }
            setPlaySpeed(next);
            break;
        }
        case cmd::MExtra::SaveTrack:
            saveTrack();
            break;
        default:
            break;
    }
}

void RecordingCommands::setPlaySpeed(int factor) {
    // Rounds down to a known factor: starting from Speeds[0], each known factor not above the
    // request replaces speed_. With 1, 2, 5 and 10, a request of 7 becomes 5 and a request of 0
    // becomes 1.
    speed_ = PlayedRecording::Speeds[0];
    for (const int known : PlayedRecording::Speeds)
        if (known <= factor) speed_ = known;
    // A recording that is already playing changes speed at once; otherwise play() applies speed_
    // when the next recording starts.
    if (platform_.line != nullptr && platform_.line->playing() != nullptr) platform_.line->playing()->setSpeed(speed_);
    refreshCaptions();
    showSuffix();
}

void RecordingCommands::refreshCaptions() {
    WindowControls& window = acq_.window();
    const auto set = [&](int index, const std::string& caption) {
        // Items missing from the menu are skipped rather than created.
        if (window.menuExists(ctl::MExtra, index)) window.setMenuCaption(ctl::MExtra, index, caption);
    };
    set(cmd::MExtra::Record, menuRow(acq_.texts, MenuCaptionRow::Record, RecordEnglish, RecordGerman));
    set(cmd::MExtra::Play, menuRow(acq_.texts, MenuCaptionRow::Play, PlayEnglish, PlayGerman));
    set(cmd::MExtra::SaveTrack, menuRow(acq_.texts, MenuCaptionRow::SaveTrack, SaveTrackEnglish, SaveTrackGerman));
    // The speed caption is a template whose #1 receives the factor below.
    std::string templ = menuRow(acq_.texts, MenuCaptionRow::PlaySpeed, SpeedEnglish, SpeedGerman);
    // A reloaded file without the row leaves the caption the item had, already filled in.
    if (templ.find("#1") == std::string::npos)
        templ = acq_.texts.currentLanguage == "german" ? SpeedGerman : SpeedEnglish;
    set(cmd::MExtra::PlaySpeed, FillPlaceholders(templ, std::to_string(speed_)));
}

bool RecordingCommands::beforeStart() {
    refreshCaptions();
    // Each command-line request is taken and reset before it is used, so only the first Start acts
    // on it, and a recording that is already running is not restarted.
    if (recordAtStart_) {
        // A recording that cannot be made says so and the acquisition goes on without it.
        const std::filesystem::path path = *recordAtStart_;
        recordAtStart_.reset();
        if (!recording()) startRecording(path);
    }
    if (playAtStart_) {
        const std::filesystem::path path = *playAtStart_;
        playAtStart_.reset();
        // A recording that cannot be loaded returns false here, and play() has already shown the
        // box.
        if (!play(path)) return false;
    }
    return true;
}

bool RecordingCommands::playing() const { return platform_.line != nullptr && platform_.line->playing() != nullptr; }

std::optional<std::int64_t> RecordingCommands::trackDateClock() const {
    // While playing, or without a clock, there is no date; otherwise the clock's seconds are
    // multiplied by 1000 to give milliseconds.
    if (playing() || !platform_.now) return std::nullopt;
    return static_cast<std::int64_t>(platform_.now()) * 1000;
}

std::time_t RecordingCommands::now() const { return platform_.now ? platform_.now() : std::time_t{0}; }

void RecordingCommands::afterPass(const PassReport& report) {
    // flushIfDue uses the tick count to decide whether a write is due. A failed write ends the
    // recording through recordingFailed, and the pass goes on.
    if (recording() && !recorder_.flushIfDue(acq_.clock().tickCount())) recordingFailed();

    // The end check needs a running acquisition that is fed by a played recording.
    if (!playing() || !acq_.rs.AcquisitionRunning) return;
    const PlayedRecording& played = *platform_.line->playing();
    // Done once every byte was read, its last epoch had its time, and no whole sentence waits.
    if (!played.finished() || !report.sentence.empty()) return;
    // The time since the last arrival is compared with the length of the last step, and the
    // recording ends only once that length has passed.
    if (msSince(acq_.clock().tickCount(), played.lastArrivalAt()) < static_cast<std::int32_t>(played.lastStepMs()))
        return;
    // The name is copied before the Stop click, and the reference to the played recording is not
    // used after it.
    const std::string name = shown(played.fileName());
    acq_.Menu_Click(cmd::Menu::StartStop);
    acq_.Hinweis(FillPlaceholdersOnce(rowOr(acq_.texts, MessageRow::RecordingEnded,
                                            "End of the recording #1. Press F2 to search for the receiver.",
                                            "Ende der Aufzeichnung #1. Mit F2 wird der Empf\xE4nger gesucht."),
                                      name),
                 2);
}

void RecordingCommands::paused() {
    // A pause writes out what the recorder holds now, without waiting until a flush is due.
    if (recording() && !recorder_.flushNow()) recordingFailed();
}

void RecordingCommands::continued() {
    if (!playing()) return;
    const std::uint32_t now = acq_.clock().tickCount();
    // Both sentence times move to now, so the gap measured since the last sentence starts again
    // after the pause.
    acq_.rs.PrevSentenceAt = now;
    acq_.rs.LastSentenceAt = now;
}

void RecordingCommands::stopped() {
    if (recording() && !recorder_.flushNow()) recordingFailed();
    if (playing()) {
        // The line drops the played recording, and the caption suffix loses its playing part.
        platform_.line->stopPlaying();
        showSuffix();
    }
}

void RecordingCommands::closeAll() {
    // The line is detached before the recorder closes, so nothing is handed to a closed recorder.
    if (platform_.line != nullptr) platform_.line->setRecorder(nullptr);
    recorder_.close();
}

bool RecordingCommands::startRecording(const std::filesystem::path& path) {
    if (platform_.line == nullptr) return false;
    // open receives the current tick count along with the path. A failure goes through
    // recordingFailed, which shows the box.
    if (!recorder_.open(path, acq_.clock().tickCount())) {
        recordingFailed();
        return false;
    }
    // From here on, the line hands its bytes to recorder_, and the menu tick and caption suffix
    // follow.
    platform_.line->setRecorder(&recorder_);
    acq_.window().setMenuChecked(ctl::MExtra, cmd::MExtra::Record, true);
    showSuffix();
    return true;
}

void RecordingCommands::stopRecording() {
    // Detaching comes before close so no bytes arrive while the file is being finished. The box
    // for a failed close comes last, after the menu and caption already show that recording has
    // stopped.
    platform_.line->setRecorder(nullptr);
    const bool written = recorder_.close();
    acq_.window().setMenuChecked(ctl::MExtra, cmd::MExtra::Record, false);
    showSuffix();
    if (!written) recordingFailed();
}

void RecordingCommands::recordingFailed() {
    // Closed first: the box lets the acquisition's ticks run, which must not record on.
    if (platform_.line != nullptr) platform_.line->setRecorder(nullptr);
    recorder_.close();
    acq_.window().setMenuChecked(ctl::MExtra, cmd::MExtra::Record, false);
    showSuffix();
    const std::string title = rowOr(acq_.texts, MessageRow::RecordingStoppedTitle, "Recording stopped",
                                    "Aufzeichnung beendet");
    const std::string text = rowOr(
        acq_.texts, MessageRow::RecordingStoppedText,
        "The data could not be recorded to this file:\xB5#1\xB5\xB5Reason: #2\xB5\xB5The data acquisition goes on.",
        "Die Daten konnten nicht in diese Datei aufgezeichnet werden:\xB5#1\xB5\xB5Grund: #2\xB5\xB5"
        "Die Datenerfassung l\xE4uft weiter.");
    // The box names the recorder's path and its error text, both turned into Windows-1252 for
    // display.
    acq_.boxes().show(title,
                      FillPlaceholdersOnce(text, shown(recorder_.path()),
                                           utf8ToCp1252(recorder_.error(), MalformedUtf8::ByteItself)),
                      MsgIcon::Warning);
}

void RecordingCommands::chooseAndPlay() {
    if (platform_.line == nullptr || platform_.dialogs == nullptr) return;
    const std::string title = dialogTitle(menuRow(acq_.texts, MenuCaptionRow::Play, PlayEnglish, PlayGerman));
    const auto path =
        platform_.dialogs->openFile(title, (platform_.dataFolder / "recordings").string(), RecordingFilter);
    if (!path || path->empty()) return;
    // A running acquisition ends first; the recording takes the receiver's place at Start.
    playAtStart_ = *path;
    // If the acquisition is running, this first click stops it. The Start that follows, here or
    // after the pass, then finds playAtStart_ in beforeStart.
    if (acq_.rs.AcquisitionRunning) acq_.Menu_Click(cmd::Menu::StartStop);
    // Asked for inside a pass that serves events: that pass closes the port first.
    if (acq_.passRunning()) startAfterPass_ = true;
    else acq_.Menu_Click(cmd::Menu::StartStop);
}

bool RecordingCommands::play(const std::filesystem::path& path) {
    if (platform_.line == nullptr) return false;
    std::string error;
    // On failure, load fills in error and returns no recording; the box then shows the path and
    // that error.
    std::unique_ptr<PlayedRecording> played = PlayedRecording::load(path.string(), acq_.clock(), error);
    if (!played) {
        const std::string title =
            rowOr(acq_.texts, MessageRow::CannotPlayTitle, "Cannot play", "Abspielen nicht m\xF6glich");
        const std::string text = rowOr(acq_.texts, MessageRow::CannotPlayText,
                                       "This recording could not be played:\xB5#1\xB5\xB5Reason: #2",
                                       "Diese Aufzeichnung kann nicht abgespielt werden:\xB5#1\xB5\xB5Grund: #2");
        acq_.boxes().show(
            title, FillPlaceholdersOnce(text, shown(path), utf8ToCp1252(error, MalformedUtf8::ByteItself)),
            MsgIcon::Warning);
        return false;
    }
    // The current speed is set before ownership moves to the line.
    played->setSpeed(speed_);
    platform_.line->play(std::move(played));
    showSuffix();
    return true;
}

void RecordingCommands::saveTrack() {
    if (platform_.dialogs == nullptr) return;
    // An empty track gets an information box instead of a save dialog.
    if (acq_.track.empty()) {
        acq_.boxes().show(rowOr(acq_.texts, MessageRow::NoTrackTitle, "No track yet", "Noch keine Spur"),
                          rowOr(acq_.texts, MessageRow::NoTrackText,
                                "There is no track to save yet: the track keeps each position at which the "
                                "receiver reported a movement.",
                                "Es gibt noch keine Spur zum Speichern: Die Spur enth\xE4lt jede Position, an der "
                                "der Empf\xE4nger eine Bewegung gemeldet hat."),
                          MsgIcon::Information);
        return;
    }
    const std::string title =
        dialogTitle(menuRow(acq_.texts, MenuCaptionRow::SaveTrack, SaveTrackEnglish, SaveTrackGerman));
    const auto path =
        platform_.dialogs->saveFile(title, stampedName(platform_.dataFolder, now(), ".gpx").string(), TrackFilter);
    if (!path || path->empty()) return;
    std::string error;
    // A written file ends here without any message; only a failure shows the box with the path and
    // the error.
    if (writeGpxFile(*path, acq_.track, "Skyvane", error)) return;
    const std::string text = rowOr(acq_.texts, MessageRow::TrackNotSavedText,
                                   "The track could not be saved to this file:\xB5#1\xB5\xB5Reason: #2",
                                   "Die Spur konnte nicht in dieser Datei gespeichert werden:\xB5#1\xB5\xB5Grund: #2");
    acq_.boxes().show(
        rowOr(acq_.texts, MessageRow::TrackNotSavedTitle, "Track not saved", "Spur nicht gespeichert"),
        FillPlaceholdersOnce(text, shown(*path), utf8ToCp1252(error, MalformedUtf8::ByteItself)), MsgIcon::Warning);
}

void RecordingCommands::showSuffix() {
    // The suffix is rebuilt from nothing each time, with the playing part first and then the
    // recording part. With neither, an empty suffix is set.
    std::string suffix;
    if (playing()) {
        const PlayedRecording& played = *platform_.line->playing();
        suffix += FillPlaceholdersOnce(
            rowOr(acq_.texts, TextRow::PlayingSuffix, " - playing #1 (#2\xD7)", " - spielt #1 ab (#2\xD7)"),
            shown(played.fileName()), std::to_string(played.speed()));
    }
    if (recording())
        suffix += FillPlaceholdersOnce(
            rowOr(acq_.texts, TextRow::RecordingSuffix, " - recording to #1", " - zeichnet auf in #1"),
            shown(recorder_.path().filename()));
    acq_.window().setWindowCaptionSuffix(suffix);
}

}  // namespace skyvane

#pragma once
// The recordings of the Tools menu: the line written to a file as it arrives, a recording
// played in the window instead of a receiver, and the track saved as GPX. A part of the
// conductor: it works on the conductor's state, and keeps the recorder, what is to be played at
// the next Start and the play speed.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "nmea/pass.h"
#include "recording/line_port.h"
#include "recording/line_recorder.h"
#include "seams/dialogs.h"

namespace skyvane {

class Acquisition;

class RecordingCommands {
public:
    explicit RecordingCommands(Acquisition& conductor) : acq_(conductor) {}

    // What the program provides. Without a line port, recording and playing do nothing; without
    // dialogs the menu items ask for nothing and do nothing.
    struct Platform {
        LinePort* line = nullptr;
        FileDialogs* dialogs = nullptr;
        // Recordings and tracks go below it unless the user chooses (the program folder).
        std::filesystem::path dataFolder;
        // The computer's clock, for file names (local time) and the date of a track point of a
        // receiver that sends no RMC; none in virtual time.
        std::function<std::time_t()> now;
    };
    void setPlatform(Platform platform) { platform_ = std::move(platform); }

    // Tools menu (cmd::MExtra): record or stop recording, play a recording, the next play
    // speed, save the track as GPX; other indices do nothing.
    void MExtra_Click(int index);

    // From the command line: record to this file from the first Start; play this file at the
    // first Start instead of searching for the receiver; the speed factor (1, 2, 5 or 10).
    void recordAtStart(std::filesystem::path path) { recordAtStart_ = std::move(path); }
    void playAtStart(std::filesystem::path path) { playAtStart_ = std::move(path); }
    void setPlaySpeed(int factor);
    int playSpeed() const { return speed_; }

    // Start: begins what the command line asked for. False when the recording to play cannot be
    // read (a box said why): then nothing starts.
    bool beforeStart();
    // True while the next link set-up is to take the played recording instead of a search.
    bool playing() const;
    // After each pass: the recorded bytes go to the file once a second (a failed write stops
    // the recording with a box, never the acquisition), and the end of a played recording
    // ends the acquisition with a notice.
    void afterPass(const PassReport& report);
    // A Start that had to wait for the pass in which it was asked for; true once.
    bool takeStartAfterPass() { return std::exchange(startAfterPass_, false); }
    // Pause and Stop: what is kept goes to the file. After Stop the played recording is over
    // and the next Start searches for the receiver again.
    void paused();
    // Continue: a played recording goes on where it was. The pause was the user's, not a
    // silence of the line, so the silence ladder does not count it.
    void continued();
    void stopped();
    // End and the end of the session: everything recorded is in the file.
    void closeAll();
    // The menu captions that carry a value (the play speed), after a language file was loaded.
    void refreshCaptions();

    // The date of a track point of a receiver that sends no RMC: the computer's clock while a
    // receiver is read, none while a recording plays.
    std::optional<std::int64_t> trackDateClock() const;

    bool recording() const { return recorder_.isOpen(); }
    const LineRecorder& recorder() const { return recorder_; }

private:
    bool startRecording(const std::filesystem::path& path);
    void stopRecording();
    void recordingFailed();
    void chooseAndPlay();
    bool play(const std::filesystem::path& path);
    void saveTrack();
    void showSuffix();
    std::time_t now() const;

    Acquisition& acq_;
    Platform platform_;
    LineRecorder recorder_;
    std::optional<std::filesystem::path> recordAtStart_;
    std::optional<std::filesystem::path> playAtStart_;
    int speed_ = 1;
    bool startAfterPass_ = false;
};

}  // namespace skyvane

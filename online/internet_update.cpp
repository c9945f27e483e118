/*
 * Runs the update check. update.ini is fetched into the program folder and read as an IniFile, and
 * its values choose one outcome in a fixed order: a file for the system language, a newer status
 * of the current language file, a newer program version, or a no-updates notice. Language files go
 * through downloadLanguage, which uses IsLanguageFile as the acceptance check and reloads through
 * openLanguage. FetchFailureText turns a FetchFailure into a message; at the first start a marker
 * file is also requested and then deleted.
 */
#include "online/internet_update.h"

#include <filesystem>

#include "i18n/ini_file.h"
#include "i18n/language.h"
#include "i18n/text_helpers.h"
#include "base/values.h"
#include "online/download_file.h"
#include "settings/reg_store.h"
#include "settings/registry.h"

namespace skyvane {
namespace {

std::string messageTitle() { return std::string("Skyvane ") + ProgramVersion; }

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// A language name as one segment of the server path: blanks, slashes and the like can
// neither break the address nor reach another folder of the server.
std::string pathSegment(std::string_view name) {
    // Each byte outside the unreserved set becomes "%" and two upper-case hex digits, so "pt br"
    // gives "pt%20br". For the names "." and ".." every byte is escaped, giving "%2E" and
    // "%2E%2E", so the segment cannot name the current or the parent folder.
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte) && !(name == "." || name == "..")) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    return out;
}

void languageDownloadFailed(UpdateEnv& env, const std::string& uiLanguage, const FetchFailure& failure) {
    std::string text = uiLanguage == "german" ? "Neue Sprachdatei konnte nicht installiert werden."
                                              : "The new language file is not installed!";
    // The reason is appended only when FetchFailureText gives a non-empty text.
    if (const std::string why = FetchFailureText(env.texts, failure); !why.empty()) text += "\xB5\xB5" + why;
    env.boxes.show(messageTitle(), ExpandLineBreaks(text), MsgIcon::Warning);
}

// Fetches a language file over the installed one and loads it; the previous file stays in
// place (and loaded) unless the new one reads as a language file.
bool downloadLanguage(UpdateEnv& env, const std::string& language, const std::string& uiLanguage) {
    FetchFailure failure;
    // Because IsLanguageFile is the check, a fetched file without a [General] Language is removed
    // and the installed file is restored, so openLanguage runs only on an accepted file.
    const bool ok = DownloadFile(env.download, env.updateServer + "/download/languages/" + pathSegment(language) + ".lng",
                                 LanguageFilePath(env.programFolder), IsLanguageFile, &failure);
    env.events.serveEvents();
    if (ok) {
        if (env.openLanguage) env.openLanguage();
    } else {
        languageDownloadFailed(env, uiLanguage, failure);
    }
    return ok;
}

bool offer(UpdateEnv& env, const std::string& prompt) {
    // Any answer but Yes gives false.
    return env.boxes.show(messageTitle(), prompt, MsgIcon::Information, MsgButtons::YesNo) == MsgAnswer::Yes;
}

}  // namespace

std::string FetchFailureText(const LanguageTable& texts, const FetchFailure& failure) {
    using Kind = FetchFailure::Kind;
    // A language file without these rows (an older one, or one from the server) still tells
    // the reason, in the check's own two languages.
    const bool german = UiLanguage(texts.currentLanguage) == "german";
    const auto row = [&](MessageRow which, const char* english, const char* inGerman) {
        const std::string& text = texts.message(which);
        return text.empty() ? std::string(german ? inGerman : english) : text;
    };
    switch (failure.kind) {
        case Kind::None:
        case Kind::NoNetwork: return {};
        case Kind::UnknownHost: {
            // #1 is the unknown host; #2 is the path built from the current user's registry folder
            // and RegFile::FileName.
            const auto store = RegistryFolders::fromEnvironment().currentUser / RegFile::FileName;
            return FillPlaceholders(
                row(MessageRow::UnknownHost,
                    "The server name #1 is unknown.\xB5Its address is the setting \"UpdateServer\" in #2.",
                    "Der Servername #1 ist unbekannt.\xB5" "Die Adresse steht in der Einstellung \"UpdateServer\" in #2."),
                failure.host, store.string());
        }
        case Kind::NoAnswer:
            return FillPlaceholders(row(MessageRow::NoAnswer, "The server #1 refused the connection or did not answer.",
                                        "Der Server #1 hat die Verbindung abgelehnt oder nicht geantwortet."),
                                    failure.host);
        // #2 is the numeric HTTP status, for example "404".
        case Kind::HttpError:
            return FillPlaceholders(row(MessageRow::HttpError, "The server #1 answered with an error (HTTP status #2).",
                                        "Der Server #1 hat mit einem Fehler geantwortet (HTTP-Status #2)."),
                                    failure.host, std::to_string(failure.status));
        case Kind::Unusable:
            return FillPlaceholders(row(MessageRow::UnusableAnswer, "The answer of the server #1 could not be used.",
                                        "Die Antwort des Servers #1 war nicht zu gebrauchen."),
                                    failure.host);
    }
    // Reached only for a kind outside the listed cases.
    return {};
}

std::string UiLanguage(const std::string& currentLanguage) {
    return currentLanguage == "german" ? "german" : "english";
}

// "1.00" reads as 1.0, so versions compare as numbers: "1.10" is newer than "1.09".
double Val(std::string_view text) { return LeadingNumber(text); }

bool IsLanguageFile(const std::string& path) {
    return !IniFile::load(path).text("General", "Language", "").empty();
}

void InternetUpdate(UpdateEnv& env, int updateMode) {
    const std::string uiLanguage = UiLanguage(env.texts.currentLanguage);
    const std::string updateIni = env.programFolder + "/Update.ini";

    FetchFailure failure;
    // ok holds this fetch's result until a language download replaces it; later it decides whether
    // the marker is requested.
    bool ok = DownloadFile(env.download, env.updateServer + "/update.ini", updateIni, {}, &failure);
    // Checked with FileExists, not ok: when the fetch fails, DownloadFile restores the previous
    // Update.ini from its backup, and the check goes on with that older file.
    if (!FileExists(updateIni)) {
        if (updateMode == 0) {
            // "No connection" only where that is what happened; otherwise what did.
            std::string text = ExpandLineBreaks(FetchFailureText(env.texts, failure));
            if (text.empty())
                text = uiLanguage == "german" ? "Verbindung konnte nicht hergestellt werden." : "No Internet connection!";
            env.boxes.show(messageTitle(), text, MsgIcon::Warning);
        }
        return;
    }

    // A copy, because downloadLanguage may reload the table and change its current language while
    // this call still runs.
    const std::string currentLanguage = env.texts.currentLanguage;
    const std::string systemLanguage = env.systemLanguage.empty() ? currentLanguage : env.systemLanguage;
    const IniFile server = IniFile::load(updateIni);
    const double serverVersion = Val(server.text("Version", "Version", "0"));
    const double ownVersion = Val(ProgramVersion);
    const std::string fileStatus = GetIniText(LanguageFilePath(env.programFolder), "General", "Status", "0");
    // With these defaults, a language the server does not list gives "1", and a file without
    // Status gives "0", which compares as older.
    const std::string serverStatus = server.text("Languages", currentLanguage, "1");
    const std::string extraText = server.text("Text", uiLanguage, "Orbilux");

    // The system language is offered only when the server lists it with a status other than "0"
    // and it differs from the current language; at most one branch offers anything.
    if (server.text("Languages", systemLanguage, "0") != "0" && systemLanguage != currentLanguage) {
        const std::string prompt =
            FillPlaceholders(ExpandLineBreaks(server.text("NewLanguage", uiLanguage, "-")), systemLanguage);
        if (offer(env, prompt)) ok = downloadLanguage(env, systemLanguage, uiLanguage);
    } else if (fileStatus < serverStatus) {
        // Status numbers compare as texts: "9" is not older than "10".
        if (offer(env, ExpandLineBreaks(server.text("NewLanguage", uiLanguage, "-"))))
            ok = downloadLanguage(env, currentLanguage, uiLanguage);
    } else if (serverVersion > ownVersion) {
        // The homepage opens only after Yes and only when a callback is set; nothing is downloaded
        // for a new version.
        if (offer(env, ExpandLineBreaks(extraText + "\r\n" + server.text("Version", uiLanguage, "-"))) &&
            env.openHomepage)
            env.openHomepage();
    } else {
        const std::string sentence = uiLanguage == "german" ? "Keine Updates verf\xFCgbar.\xB5\xB5" : "No updates avaiable.\xB5\xB5";
        env.boxes.show(messageTitle(), ExpandLineBreaks(sentence + extraText), MsgIcon::Information);
    }

    // Only at the first start, and only if the last fetch succeeded, is a marker for the system
    // language requested; other.tst is fetched when that request fails.
    if (updateMode == 1 && ok) {
        const std::string marker = env.programFolder + "/temp.tmp";
        const std::string markers = env.updateServer + "/download/languages/langfree/";
        if (!DownloadFile(env.download, markers + pathSegment(systemLanguage) + ".tst", marker))
            DownloadFile(env.download, markers + "other.tst", marker);
        // Its content is never read; an empty one, which FileExists does not see, goes too.
        std::error_code ec;
        std::filesystem::remove(marker, ec);
    }
}

}  // namespace skyvane

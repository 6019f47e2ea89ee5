#include "audio/SpeechCheck.h"

#include <cstring>
#include <mutex>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace assetgen::voices {

bool programOutput(const std::vector<std::string>& argv, std::string& out) {
    out.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc == 0) {
        char buf[4096];
        for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) != 0;) {
            if (got < 0) {
                if (errno == EINTR) continue;
                break;
            }
            out.append(buf, size_t(got));
        }
    }
    close(fds[0]);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The code points of a UTF-8 text (a malformed byte comes out as 0xFFFD).
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

std::string hexCode(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
    return buf;
}

// Punctuation a line may carry: it shapes the reading, the voice does not say it.
bool isPunctuation(char32_t c) {
    static const std::u32string marks = U" ,.!?'-\u00A1\u00BF\u00AB\u00BB\u2019\u2026\u060C\u061F\u061B\u0964\u3001\u3002\uFF01\uFF0C\uFF1F";
    return marks.find(c) != std::u32string::npos;
}

// Letters and the marks that belong to them, in the scripts of the packs.
bool isLetter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;  // Latin with accents (not × ÷)
    return (c >= 0x300 && c <= 0x36F) ||                     // combining accents
           (c >= 0x370 && c <= 0x52F) ||                     // Greek, Cyrillic
           (c >= 0x621 && c <= 0x652) || c == 0x670 ||       // Arabic letters and vowel marks
           (c >= 0x900 && c <= 0x963) || (c >= 0x970 && c <= 0x97F) ||  // Devanagari
           (c >= 0x3041 && c <= 0x30FF && c != 0x30FB) ||    // kana, ー
           (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul
           (c >= 0x4E00 && c <= 0x9FFF);                     // Han (the voice says whether it reads them)
}

// Lower case for the scripts whose letters have two cases (Latin, Greek, Cyrillic).
char32_t lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) s += char(c);
    else if (c < 0x800) s += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000) s += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    else s += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    return s;
}

// espeak-ng quietly reads with its default voice when it does not know the one asked for, so the
// name is looked up in its list: the language column or the voice file's own name, before any
// "+variant".
bool knownVoice(const std::string& voice) {
    static std::once_flag once;
    static std::set<std::string> names;
    std::call_once(once, [] {
        std::string list;
        if (!programOutput({"espeak-ng", "--voices"}, list)) return;
        std::istringstream in(list);
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream cols(line);
            std::string pty, language, age, file;
            if (!(cols >> pty >> language >> age)) continue;
            std::string word;
            while (cols >> word) file = word.find('/') != std::string::npos && file.empty() ? word : file;
            auto lowered = [](std::string w) {
                for (char& c : w) c = char(std::tolower((unsigned char)c));
                return w;
            };
            names.insert(lowered(language));
            if (!file.empty()) names.insert(lowered(file.substr(file.rfind('/') + 1)));
        }
    });
    std::string base = voice.substr(0, voice.find('+'));
    for (char& c : base) c = char(std::tolower((unsigned char)c));
    return names.count(base) > 0;
}

// Arabic words whose letters do not all carry their vowel mark (or a sukun). A letter may go
// bare where the writing says it all: the long vowels ا ى آ, و and ي after a damma or a kasra, and
// the lam of the article before a letter with a shadda (the sun letters).
std::vector<std::string> unvocalisedArabic(const std::vector<char32_t>& text) {
    auto isMark = [](char32_t c) { return c >= 0x64B && c <= 0x652; };
    auto isArabic = [&](char32_t c) { return (c >= 0x621 && c <= 0x64A) || isMark(c); };
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        if (!isArabic(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && isArabic(text[end])) ++end;
        bool bare = false;
        char32_t previousMark = 0;
        for (size_t k = i; k < end;) {
            char32_t c = text[k];
            size_t next = k + 1;
            char32_t mark = 0;
            for (; next < end && isMark(text[next]); ++next)  // the vowel, not the shadda that doubles it
                if (text[next] != 0x651 && !mark) mark = text[next];
            bool shaddaNext = false;
            for (size_t m = next + 1; m < end && isMark(text[m]); ++m) shaddaNext |= text[m] == 0x651;
            bool ok = isMark(c) || mark || c == 0x627 || c == 0x649 || c == 0x622 ||
                      ((c == 0x648 || c == 0x64A) && (previousMark == 0x64F || previousMark == 0x650)) ||
                      (c == 0x644 && shaddaNext);
            bare |= !ok;
            previousMark = mark;
            k = next;
        }
        if (bare) {
            std::string w;
            for (size_t k = i; k < end; ++k) w += utf8(text[k]);
            out.push_back(w);
        }
        i = end;
    }
    return out;
}

bool isVowelPhoneme(char c) { return std::strchr("aeiouyAEIOUVWY@&0368", c) != nullptr; }

}  // namespace

std::vector<std::string> readingFaults(const std::string& voice, const std::string& text,
                                       const std::vector<std::string>& speakArgs) {
    std::vector<std::string> faults;
    std::set<char32_t> odd;
    for (char32_t c : codePoints(text))
        if (!isLetter(c) && !isPunctuation(c)) odd.insert(c);
    for (char32_t c : odd) {
        bool digit = c >= '0' && c <= '9';
        faults.push_back(digit ? "a digit (write the number as a word)" : "a character it has no letter for (" + hexCode(c) + ")");
    }

    if (voice.rfind("ar", 0) == 0) {
        std::string words;
        for (const std::string& w : unvocalisedArabic(codePoints(text))) words += " " + w;
        if (!words.empty()) faults.push_back("letters without their vowel marks in:" + words);
    }
    if (!knownVoice(voice)) {
        faults.push_back("espeak-ng has no voice " + voice);
        return faults;
    }
    std::string phonemes, trace;
    std::vector<std::string> speak{"espeak-ng", "-v", voice, "-x"};
    speak.insert(speak.end(), speakArgs.begin(), speakArgs.end());
    if (speakArgs.empty()) speak.push_back("-q");
    speak.push_back(text);
    if (!programOutput(speak, phonemes) ||
        !programOutput({"espeak-ng", "-v", voice, "-q", "-X", text}, trace)) {
        faults.push_back("espeak-ng cannot read it with the voice " + voice);
        return faults;
    }
    // "(en)" and the like: the voice hands part of the line to another language.
    if (phonemes.find('(') != std::string::npos) {
        std::string p = phonemes;
        while (!p.empty() && (p.back() == '\n' || p.back() == ' ')) p.pop_back();
        faults.push_back("part of it is read in another language: " + p);
    }
    // Letter names: the trace shows a dictionary entry for a lone letter ("_m", or "h" in some
    // languages) where the line has no such one-letter word.
    std::set<std::string> words;
    {
        std::string w;
        for (char32_t c : codePoints(text + " ")) {
            if (isLetter(c)) {
                w += utf8(lower(c));
            } else if (!w.empty()) {
                words.insert(w);
                w.clear();
            }
        }
    }
    std::string spelled;
    for (size_t at = 0; (at = trace.find("Found: '", at)) != std::string::npos;) {
        at += 8;
        size_t end = trace.find('\'', at);
        if (end == std::string::npos) break;
        std::string entry = trace.substr(at, end - at);
        bool underscore = !entry.empty() && entry[0] == '_';
        std::string name = underscore ? entry.substr(1) : entry;
        auto cps = codePoints(name);
        if (cps.size() == 1 && isLetter(cps[0]) && (underscore || !words.count(utf8(lower(cps[0])))))
            spelled += " '" + name + "'";
        at = end;
    }
    if (!spelled.empty()) faults.push_back("letters read by their names:" + spelled);
    // Every word of more than one sound has a vowel.
    std::string word, voiceless;
    for (char c : phonemes + " ") {
        if (c != ' ' && c != '\n') {
            word += c;
            continue;
        }
        size_t sounds = 0;
        bool vowel = false;
        for (char k : word) {
            if (std::strchr("',%=:;-_|!#", k) || (k >= '1' && k <= '9' && !isVowelPhoneme(k))) continue;
            ++sounds;
            vowel |= isVowelPhoneme(k);
        }
        if (sounds > 1 && !vowel) voiceless += " " + word;
        word.clear();
    }
    if (!voiceless.empty()) faults.push_back("words read without a vowel:" + voiceless);
    return faults;
}

}  // namespace assetgen::voices

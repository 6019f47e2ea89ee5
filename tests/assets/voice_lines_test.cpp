// The voice lines as the synthesiser reads them, without a listener: every line of every table is
// read by its voice as words of its language (espeak-ng's phonemes and trace, through the
// generator's own check), the tables fall back line by line, and a line the voice cannot read
// fails the asset build with its table and line named.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/SpeechCheck.h"
#include "audio/VoicePacks.h"

namespace {

namespace fs = std::filesystem;
using namespace assetgen::voices;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Narration sourceNarration() {
    return readNarration([](const std::string& rel) { return readFile(std::string(PF_SOURCE_DIR) + "/" + rel); });
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "  " + l + "\n";
    return s;
}

TEST(VoiceTables, EveryLineHasEnglishWordsAndEveryPackTranslatesEveryLine) {
    Narration n = sourceNarration();
    EXPECT_GE(n.english.size(), 62u);
    for (auto& faults : n.faults)
        for (auto& f : faults) ADD_FAILURE() << f.message;
    EXPECT_TRUE(n.fallbacks.empty()) << joined(n.fallbacks);
    for (size_t i = 0; i < kPackCount; ++i) EXPECT_EQ(n.packs[i].size(), n.english.size() - 1) << kPackLanguages[i].name;
    // English is spoken from words, not from the file names ("A AA" was heard as "uh A A").
    for (const SpokenLine& line : n.english) {
        std::string stem = line.file.substr(0, line.file.size() - 4);
        while (!stem.empty() && stem.back() == ' ') stem.pop_back();
        EXPECT_NE(line.text, stem) << line.where;
    }
}

// The heart of it: each voice reads each of its lines as words: no letter names, no other
// language, no character it lacks, no word without a vowel.
TEST(VoiceTables, EveryVoiceReadsEveryOneOfItsLinesAsWords) {
    Narration n = sourceNarration();
    struct Job {
        const PackLanguage* lang;
        const SpokenLine* line;
    };
    std::vector<Job> jobs;
    for (const SpokenLine& line : n.english) jobs.push_back({&kEnglish, &line});
    for (size_t i = 0; i < kPackCount; ++i)
        for (const SpokenLine& line : n.packs[i]) jobs.push_back({&kPackLanguages[i], &line});
    ASSERT_GE(jobs.size(), 600u);
    std::vector<std::string> problems;
    std::mutex m;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < jobs.size();) {
            const Job& j = jobs[k];
            for (const std::string& f : readingFaults(j.lang->voice, voiceInput(*j.lang, j.line->spoken))) {
                std::lock_guard<std::mutex> lock(m);
                problems.push_back(j.line->where + " (" + j.line->spoken + "): " + f);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    EXPECT_TRUE(problems.empty()) << problems.size() << " lines the voices cannot read:\n" << joined(problems);
}

// The faults the packs had, each found by the check; the mended forms pass.
TEST(VoiceReading, TheCheckFindsEachWayAVoiceCanMisreadALine) {
    struct Case {
        const char* voice;
        const char* text;
        const char* fault;  // a part of the fault's words, "" for a line that reads well
    };
    const Case cases[] = {
        {"cmn+f3", "哎呀，不对", "another language"},          // no dictionary for the characters
        {"cmn-latn-pinyin+f3", "āiyā, bú duì", ""},
        {"ar+f3", "أحسنت", "without a vowel"},                  // no vowel marks
        {"ar+f3", "أَحْسَنْتَ", ""},
        {"ar+f3", "أَحْسَنت", "without their vowel marks in: أَحْسَنت"},  // one letter bare: read "?aHsant"
        {"ar+f3", "يَا لَلذَّكَاءِ، إِلَى الْأَمَامِ", ""},              // the article's lam, long vowels
        {"fr-fr+f3", "Mmm, c'est merveilleux", "by their names"},
        {"fr-fr+f3", "Oh, c'est merveilleux", ""},
        {"nl+f3", "Hmm, dat is heerlijk", "by their names"},  // Dutch names letters without the "_"
        {"en-us+f3", "a aaa that's wrong", "by their names"},
        {"en-us+f3", "Uh-oh, that's wrong.", ""},
        {"ja+f3", "すごい日本", "another language"},              // kanji
        {"ja+f3", "つぎわ がんばろうね", ""},
        {"en-us+f3", "Hey, I like this 1", "digit"},
        {"fr-fr+f3", "Bravo ♥", "no letter for (U+2665)"},
        {"es+f3", "¡Muy bien! ¿Sí?", ""},                       // inverted marks are punctuation
        {"ru+f3", "В следующий раз получится!", ""},              // a one-letter word is a word
        {"no-such-voice", "hello", "has no voice no-such-voice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults = readingFaults(c.voice, c.text);
        std::string all = joined(faults);
        if (*c.fault == '\0') EXPECT_TRUE(faults.empty()) << c.voice << " \"" << c.text << "\":\n" << all;
        else EXPECT_NE(all.find(c.fault), std::string::npos) << c.voice << " \"" << c.text << "\" gave:\n" << all;
    }
}

TEST(VoiceReading, ArabicShaddaGoesBeforeItsVowelForTheVoice) {
    const PackLanguage& ar = kPackLanguages[8];
    ASSERT_STREQ(ar.code, "ar");
    // مَرَّةً in canonical order (fatha, then shadda) is read "maRRtan"; the voice needs the shadda first.
    std::string canonical = "\u0645\u064E\u0631\u064E\u0651\u0629\u064B";
    EXPECT_EQ(voiceInput(ar, canonical), "\u0645\u064E\u0631\u0651\u064E\u0629\u064B");
    std::string phonemes;
    ASSERT_TRUE(programOutput({"espeak-ng", "-v", ar.voice, "-q", "-x", voiceInput(ar, canonical)}, phonemes));
    EXPECT_NE(phonemes.find("RRa"), std::string::npos) << phonemes;
    EXPECT_EQ(voiceInput(kPackLanguages[1], canonical), canonical) << "only Arabic is reordered";
}

// A small set of tables, as a translator might leave them.
std::map<std::string, std::string> fixtureTables() {
    std::map<std::string, std::string> t;
    t["tools/assetgen/audio/lines/en.tsv"] =
        "# file\tEnglish\n"
        "TRY AGAIN .mp3\tTry again!\n"
        "WELL DONE.mp3\tWell done!\n"
        "GOOD JOB .mp3\tGood job!\n"
        "pennyfield .mp3\tPennyfield!\n";
    t["tools/assetgen/audio/lines/fr.tsv"] =
        "# file\tEnglish\tFrench\n"
        "TRY AGAIN .mp3\tTry again!\tEssaie encore !\n"
        "GOOD JOB .mp3\tGood job!\t\n";  // WELL DONE missing, GOOD JOB left empty
    t["tools/assetgen/audio/lines/de.tsv"] =
        "TRY AGAIN .mp3\tTry it again!\tVersuch es noch mal!\n"  // English changed since
        "NEW LINE.mp3\tNew!\tNeu!\n"                            // not a line of the game
        "WELL DONE.mp3 Gut gemacht!\n"                          // no tabs
        "GOOD JOB .mp3\tGood job!\tGut gemacht!\n";
    t["tools/assetgen/audio/lines/zh.tsv"] = "TRY AGAIN .mp3\tTry again!\t再试一次！\tzài shì yí cì!\n";
    return t;
}

TEST(VoiceTables, AMissingLineFallsBackToEnglishAloneAndIsNamed) {
    auto tables = fixtureTables();
    Narration n = readNarration([&](const std::string& rel) { return tables.count(rel) ? tables[rel] : ""; });
    ASSERT_EQ(n.english.size(), 4u);
    const auto& fr = n.packs[1];
    ASSERT_EQ(fr.size(), 1u);
    EXPECT_EQ(fr[0].file, "TRY AGAIN .mp3");
    EXPECT_EQ(fr[0].spoken, "Essaie encore !");
    EXPECT_EQ(fr[0].where, "tools/assetgen/audio/lines/fr.tsv:2");
    EXPECT_TRUE(n.faults[1].empty());
    std::string notes = joined(n.fallbacks);
    EXPECT_NE(notes.find("fr.tsv: no French line for \"WELL DONE.mp3\" (Well done!); it plays in English"), std::string::npos) << notes;
    EXPECT_NE(notes.find("no French line for \"GOOD JOB .mp3\""), std::string::npos) << notes;
    EXPECT_EQ(notes.find("pennyfield"), std::string::npos) << "the title has no translations";
    // Chinese speaks its pinyin column.
    ASSERT_EQ(n.packs[0].size(), 1u);
    EXPECT_EQ(n.packs[0][0].text, "再试一次！");
    EXPECT_EQ(n.packs[0][0].spoken, "zài shì yí cì!");
}

TEST(VoiceTables, RowsThatCannotBeTrustedAreFaultsThatNameTheirLine) {
    auto tables = fixtureTables();
    Narration n = readNarration([&](const std::string& rel) { return tables.count(rel) ? tables[rel] : ""; });
    const auto& de = n.faults[2];
    std::string all;
    for (auto& f : de) all += "  " + f.file + ": " + f.message + "\n";
    ASSERT_EQ(de.size(), 3u) << all;
    auto fault = [&](const std::string& words) {
        for (auto& f : de)
            if (f.message.find(words) != std::string::npos) return f.file;
        ADD_FAILURE() << "no fault says: " << words << "\n" << all;
        return std::string("<none>");
    };
    EXPECT_EQ(fault("de.tsv:1: the English column says \"Try it again!\" but "
                    "tools/assetgen/audio/lines/en.tsv:2 says \"Try again!\""),
              "TRY AGAIN .mp3");
    EXPECT_EQ(fault("de.tsv:2: \"NEW LINE.mp3\" is not a line of"), "NEW LINE.mp3");
    EXPECT_EQ(fault("de.tsv:3: expected 3 or 4 columns separated by tabs, found 1"), "");
    ASSERT_EQ(n.packs[2].size(), 1u) << "the good row still speaks";
    EXPECT_EQ(n.packs[2][0].file, "GOOD JOB .mp3");
    // A faulty line is a fault, not a quiet fallback.
    for (auto& note : n.fallbacks) EXPECT_EQ(note.find("German line for \"TRY AGAIN"), std::string::npos) << note;
}

// The generator itself over a copy of the tables with two lines spoiled: the unreadable line fails
// the build naming its table and line, and the missing one is named and left to English.
TEST(VoiceBuild, AnUnreadableLineFailsTheBuildAndAMissingOneIsNamed) {
    fs::path root = fs::path(PF_BINARY_DIR) / "voice-build-test";
    fs::remove_all(root);
    fs::path lines = root / "src/tools/assetgen/audio/lines";
    fs::create_directories(lines);
    fs::copy(fs::path(PF_SOURCE_DIR) / "tools/assetgen/audio/lines", lines);
    std::string fr = readFile((lines / "fr.tsv").string()), out;
    std::istringstream in(fr);
    int written = 0, spoiled = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("TRY AGAIN .mp3\t", 0) == 0) continue;  // the missing line
        ++written;
        if (line.rfind("THAT'S GREAT .mp3\t", 0) == 0) {
            line = "THAT'S GREAT .mp3\tThat's great!\tMmm, super !";
            spoiled = written;
        }
        out += line + "\n";
    }
    ASSERT_GT(spoiled, 0);
    std::ofstream(lines / "fr.tsv", std::ios::binary) << out;
    std::string log = (root / "log.txt").string();
    std::string cmd = std::string("'") + PF_ASSETGEN + "' --out '" + (root / "out").string() + "' --src '" +
                      (root / "src").string() + "' --only 'voices/fr/T' > '" + log + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string said = readFile(log);
    EXPECT_NE(rc, 0) << said;
    EXPECT_NE(said.find("tools/assetgen/audio/lines/fr.tsv:" + std::to_string(spoiled) +
                        ": \"THAT'S GREAT .mp3\": espeak-ng (fr-fr+f3) cannot read \"Mmm, super !\": letters read by their names"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("no French line for \"TRY AGAIN .mp3\""), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(root / "out/voices/fr/THAT'S GREAT .mp3")) << "no garbled file ships";
    EXPECT_FALSE(fs::exists(root / "out/voices/fr/TRY AGAIN .mp3")) << "the game plays the English line";
    EXPECT_TRUE(fs::exists(root / "out/voices/fr/TIME TO DRESS UP NOW.mp3")) << "the other lines are made";
    fs::remove_all(root);
}

}  // namespace

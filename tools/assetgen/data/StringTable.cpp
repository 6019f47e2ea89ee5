// The string table "MultiLanguage.plist": for each text key, one string per language id, in the
// order of the game's language list (55 ids, "en" = 13). Languages whose letters the shipped
// fonts cannot draw (Bengali, Georgian, Kannada, Tamil, Telugu, Gurmukhi, Thai, Hebrew, Persian,
// Urdu, Vietnamese) and the codes that name no language ("ad", "em", "px") show English, so a
// child never sees empty boxes. Korean is one of the chooser's languages and keeps its words,
// though none of the fonts shipped today holds Hangul.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Recipe.h"

namespace {

struct Words {
    const char* code;     // the two-letter code the language id stands for
    const char* awesome;  // praise on the celebration screens
    const char* level;    // "<level> 3" on the level boards
};

// Index = language id.
const Words kLanguages[] = {
    {"ad", "Awesome", "Level"},
    {"af", "Fantasties", "Vlak"},
    {"ar", "رائع", "المستوى"},
    {"be", "Выдатна", "Узровень"},
    {"bg", "Страхотно", "Ниво"},
    {"bn", "Awesome", "Level"},
    {"bs", "Odlično", "Nivo"},
    {"ca", "Genial", "Nivell"},
    {"cs", "Skvělé", "Úroveň"},
    {"da", "Fantastisk", "Niveau"},
    {"de", "Super", "Stufe"},
    {"el", "Τέλεια", "Επίπεδο"},
    {"em", "Awesome", "Level"},
    {"en", "Awesome", "Level"},
    {"eo", "Bonege", "Nivelo"},
    {"es", "Genial", "Nivel"},
    {"et", "Suurepärane", "Tase"},
    {"fa", "Awesome", "Level"},
    {"fi", "Mahtavaa", "Taso"},
    {"fr", "Génial", "Niveau"},
    {"he", "Awesome", "Level"},
    {"hi", "बहुत बढ़िया", "स्तर"},
    {"hr", "Odlično", "Razina"},
    {"hu", "Szuper", "Szint"},
    {"id", "Luar biasa", "Tingkat"},
    {"it", "Fantastico", "Livello"},
    {"ja", "すごい", "レベル"},
    {"ka", "Awesome", "Level"},
    {"kn", "Awesome", "Level"},
    {"ko", "멋져요", "레벨"},
    {"lt", "Puiku", "Lygis"},
    {"lv", "Lieliski", "Līmenis"},
    {"mk", "Одлично", "Ниво"},
    {"mr", "छान", "स्तर"},
    {"nl", "Geweldig", "Niveau"},
    {"no", "Fantastisk", "Nivå"},
    {"pa", "Awesome", "Level"},
    {"pl", "Wspaniale", "Poziom"},
    {"pt", "Incrível", "Nível"},
    {"px", "Awesome", "Level"},
    {"ro", "Minunat", "Nivelul"},
    {"ru", "Отлично", "Уровень"},
    {"sk", "Skvelé", "Úroveň"},
    {"sl", "Odlično", "Stopnja"},
    {"sq", "Mrekulli", "Niveli"},
    {"sr", "Одлично", "Ниво"},
    {"sv", "Fantastiskt", "Nivå"},
    {"ta", "Awesome", "Level"},
    {"te", "Awesome", "Level"},
    {"th", "Awesome", "Level"},
    {"tr", "Harika", "Seviye"},
    {"uk", "Чудово", "Рівень"},
    {"ur", "Awesome", "Level"},
    {"vi", "Awesome", "Level"},
    {"zh", "太棒了", "关卡"},
};
static_assert(sizeof kLanguages / sizeof kLanguages[0] == 55, "one entry per language id");

std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string plistText() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    auto column = [&](const char* key, const char* Words::*field) {
        xml += "\t<key>" + std::string(key) + "</key>\n\t<array>\n";
        for (const Words& w : kLanguages)
            xml += "\t\t<string>" + escapeXml(w.*field) + "</string>\t<!-- " + w.code + " -->\n";
        xml += "\t</array>\n";
    };
    column("Awesome", &Words::awesome);
    column("level", &Words::level);
    xml += "</dict>\n</plist>\n";
    return xml;
}

void stringTableRecipes(std::vector<assetgen::Recipe>& out) {
    std::string text = plistText();
    out.push_back({"MultiLanguage.plist", text, [text](const std::string& path) {
                       std::ofstream f(path, std::ios::binary);
                       f << text;
                       f.close();
                       if (!f) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
                       return bool(f);
                   }});
}

}  // namespace

ASSETGEN_PROVIDER(stringTableRecipes);

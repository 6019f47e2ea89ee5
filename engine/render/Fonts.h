// TrueType text: which file a font name stands for, which fallback font and shaping a string needs
// (CJK, Arabic, Devanagari), and rendering a string into a picture with wrapping and alignment.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

namespace fonts {

// The writing system a string needs, judged by its first character outside Latin/Common.
enum class Script { Latin, Han, Hiragana, Hangul, Arabic, Hebrew, Devanagari };
Script detectScript(const std::string& utf8);
// True for scripts written right to left.
bool isRightToLeft(Script s);

// The font file a name stands for: the assets' fonts/ folder first, then the system fonts
// ("arial" → Liberation Sans, "MagicSchoolTwo" → Comic Neue), or a .ttf path / asset name. "" when none.
std::string resolveFontFile(const std::string& fontName);
// The file used for a string in `fontName`: the font itself, or a fallback holding the string's script.
std::string fontFileFor(const std::string& fontName, Script script);

struct TextStyle {
    int pixelSize = 12;                       // font size in pixels
    int wrapWidth = 0;                        // wrap lines at this many pixels; 0 breaks only at '\n'
    TextHAlignment align = TextHAlignment::Left;
};

// Renders text in white (coverage in alpha, premultiplied), shaped for its script, lines laid out
// right to left where the script asks for it. Empty image for empty text; empty image and one log
// line (once per font) when the font cannot be opened.
Image renderText(const std::string& text, const std::string& fontName, const TextStyle& style);

// Drops every opened font (tests; frees memory after a language change).
void closeAll();

}  // namespace fonts
}  // namespace engine

// A small XML reader for the property lists: elements (attributes checked and dropped), text,
// CDATA, the five named entities and character references; comments, processing instructions and
// the DOCTYPE are skipped. It builds for every host (the browser included) and reads nothing past
// the text it is given. Errors carry the byte offset where the text stops making sense.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io_internal {

struct XmlNode {
    enum class Kind { Element, Text, CData };
    Kind kind = Kind::Element;
    std::string name;    // elements
    std::string value;   // text and CDATA, entities replaced, line ends as '\n'
    size_t offset = 0;   // where the node starts in the text
    std::vector<XmlNode> children;
};

struct XmlDocument {
    bool ok = false;
    XmlNode root;        // the document element (when ok)
    std::string error;   // why it failed
    size_t errorOffset = 0;
};

// Parses `text`; elements nested deeper than `maxDepth` fail with "nesting deeper than <maxDepth>".
XmlDocument parseXml(std::string_view text, int maxDepth);

}  // namespace engine::io_internal

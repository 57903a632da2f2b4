#include "kelvane/import/XmlShape.h"

namespace kelvane {
namespace {

// The end of a markup that starts at from and closes with closing, or npos.
std::size_t endOf(std::string_view xml, std::size_t from, std::string_view closing) {
    const std::size_t at = xml.find(closing, from);
    return at == std::string_view::npos ? at : at + closing.size();
}

// The end of a tag starting at from: its '>' outside quoted attribute values, or npos. Counts the
// tag's attributes by their '=' signs.
std::size_t tagEnd(std::string_view xml, std::size_t from, std::size_t& attributes) {
    char quote = 0;
    for (std::size_t i = from; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        } else if (c == '=') {
            ++attributes;
        }
    }
    return std::string_view::npos;
}

// A document type declaration may hold an internal subset in brackets, with '>' inside it.
std::size_t doctypeEnd(std::string_view xml, std::size_t from) {
    const std::size_t close = xml.find('>', from);
    const std::size_t bracket = xml.find('[', from);
    return bracket < close ? endOf(xml, bracket, "]>") : close == std::string_view::npos ? close : close + 1;
}

} // namespace

std::optional<ImportError> checkXmlShape(std::string_view xml) {
    std::size_t depth = 0, elements = 0, attributes = 0;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
        const std::string_view rest = xml.substr(at);
        std::size_t end;
        if (rest.starts_with("<!--")) {
            end = endOf(xml, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            end = endOf(xml, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            end = endOf(xml, at + 2, "?>");
        } else if (rest.starts_with("<!")) {
            end = doctypeEnd(xml, at + 2);
        } else if (rest.starts_with("</")) {
            end = tagEnd(xml, at + 2, attributes);
            if (depth > 0)
                --depth;
        } else {
            end = tagEnd(xml, at + 1, attributes);
            if (end != std::string_view::npos && xml[end - 2] != '/' && ++depth > MaxXmlDepth)
                return ImportError(ImportReason::XmlTooDeep, {MaxXmlDepth}).at(at);
            if (++elements > MaxXmlElements || elements + attributes > MaxXmlNodes)
                return ImportError(ImportReason::XmlTooManyNodes, {MaxXmlElements, MaxXmlNodes}).at(at);
        }
        if (end == std::string_view::npos)
            return std::nullopt;
        at = end;
    }
    return std::nullopt;
}

} // namespace kelvane

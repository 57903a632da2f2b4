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

// The end of a conditional section "<![ ... ]]>" starting at from, sections within it included, or npos.
std::size_t conditionalSectionEnd(std::string_view xml, std::size_t from) {
    std::size_t depth = 0;
    for (std::size_t i = from + 3; i < xml.size();) {
        if (xml.substr(i).starts_with("<![")) {
            ++depth;
            i += 3;
        } else if (xml.substr(i).starts_with("]]>")) {
            i += 3;
            if (depth-- == 0)
                return i;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// The end of a document type declaration starting at from, or npos, found as the parser finds it:
// the first '>' outside quoted strings, comments, processing instructions and conditional sections
// that closes as many "<!" declarations within it as were opened. Brackets have no part in it, so a
// "] >" or a missing "]" ends it where the parser ends it and the rest is looked over like any text.
std::size_t doctypeEnd(std::string_view xml, std::size_t from) {
    std::size_t depth = 0;
    for (std::size_t i = from + 2; i < xml.size() && i != std::string_view::npos;) {
        const std::string_view rest = xml.substr(i);
        if (rest.starts_with("<![")) {
            i = conditionalSectionEnd(xml, i);
        } else if (rest.starts_with("<!--")) {
            i = endOf(xml, i + 4, "-->");
        } else if (rest.starts_with("<!") && !rest.starts_with("<!-")) {
            ++depth;
            i += 2;
        } else if (rest.starts_with("<?")) {
            i = endOf(xml, i + 2, "?>");
        } else if (rest[0] == '"' || rest[0] == '\'') {
            i = endOf(xml, i + 1, rest.substr(0, 1));
        } else if (rest[0] == '<') {
            return std::string_view::npos; // the parser stops here
        } else if (rest[0] == '>' && depth == 0) {
            return i + 1;
        } else {
            depth -= rest[0] == '>';
            ++i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::optional<std::string_view> rootElementName(std::string_view xml) {
    for (std::size_t at = xml.starts_with("\xEF\xBB\xBF") ? 3 : 0; at != std::string_view::npos;) {
        at = xml.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos || xml[at] != '<')
            return std::nullopt;
        const std::string_view rest = xml.substr(at);
        if (rest.starts_with("<?")) {
            at = endOf(xml, at + 2, "?>");
        } else if (rest.starts_with("<!--")) {
            at = endOf(xml, at + 4, "-->");
        } else if (rest.starts_with("<!")) {
            at = doctypeEnd(xml, at);
        } else {
            const std::string_view name = rest.substr(1, rest.find_first_of(" \t\r\n/>") - 1);
            return name.empty() ? std::nullopt : std::optional(name);
        }
    }
    return std::nullopt;
}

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
            end = doctypeEnd(xml, at);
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

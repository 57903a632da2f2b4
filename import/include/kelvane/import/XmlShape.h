#pragma once

#include "kelvane/import/ParseResult.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelvane {

inline constexpr std::size_t MaxXmlDepth = 64;
inline constexpr std::size_t MaxXmlElements = std::size_t{1} << 19;
inline constexpr std::size_t MaxXmlNodes = std::size_t{1} << 20; // elements and attributes

// Looks over XML text before it is parsed into a tree: refuses nesting deeper than MaxXmlDepth and
// more than MaxXmlElements elements or MaxXmlNodes elements and attributes, which bounds the time and memory
// the tree can take. Comments, declarations and the like end where the parser ends them, so that nothing
// the parser reads as elements is passed over. Damage it does not need to see (an unclosed comment, a stray
// bracket) is left for the parser to report.
std::optional<ImportError> checkXmlShape(std::string_view xml);

// The name of the root element, however long the prolog before it (blanks, the XML declaration,
// processing instructions, comments, the document type declaration); nothing when the text does not
// begin as XML does.
std::optional<std::string_view> rootElementName(std::string_view xml);

} // namespace kelvane

#pragma once

#include <QString>

namespace toolkit {

// The text with every line ending (CR LF, a lone LF or a lone CR) written as CR LF, as the tune files
// and the editor's Text have them.
QString withCrLf(const QString& text);

} // namespace toolkit

// The file size limit of `ulimit -f`, met like a full disk.
#pragma once

namespace kelvane::cli {

// Makes a write past the file size limit fail with EFBIG, to be reported like any write error, instead
// of the SIGXFSZ signal ending the program without a word and with a partial file.
void reportFileSizeLimitAsWriteError();

} // namespace kelvane::cli

// Text from outside (a field of a file, a value on the command line) as an
// error shows it: in single quotes, on one line, and unambiguous.
#pragma once

#include <string>
#include <string_view>

namespace zebprops_tool {

// 'text', with every byte that would not show as itself written as an
// escape: \t, \r and \n, \xNN for the other control bytes, DEL, the bytes of
// a C1 control and any byte that is not part of UTF-8 text, and a backslash
// doubled, so that no escape can be mistaken for text that looks like one.
std::string quoted(std::string_view text);

}  // namespace zebprops_tool

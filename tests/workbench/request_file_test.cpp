#include "workbench/request_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "engines/blowfish.h"
#include "workbench/string_crypt.h"

using namespace qmx::workbench;

using Lines = std::vector<std::string>;

// What the writer puts down the reader takes back, empty lines and any byte included.
TEST(RequestFile, WrittenLinesReadBackInOrder) {
    const Lines Request{" %0& heading", "", std::string(" %2& \0\xE8\xFF", 8), std::string(300, 'x'), ""};
    Lines Encrypted = Request;
    TDCP_blowfish Cipher;
    EncryptStrings(Cipher, "Pa55word", Encrypted);

    const std::string File = RequestFileText(Encrypted);
    EXPECT_EQ(std::count(File.begin(), File.end(), '\n'), std::ptrdiff_t(Request.size()));
    EXPECT_EQ(std::count(File.begin(), File.end(), '\r'), std::ptrdiff_t(Request.size()));
    EXPECT_EQ(File.substr(File.size() - 2), "\r\n") << "the last line ends with CR LF too";
    EXPECT_EQ(DecryptRequestText(File, "Pa55word"), Request);

    EXPECT_EQ(RequestFileText({}), "");
}

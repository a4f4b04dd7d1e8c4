// Writing the request and instruction files when the disk fills up: the write runs in a child process
// with a file-size limit. The error names the file and the cause, and no partial file takes the name.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "engines/exception.h"
#include "forms/controls.h"
#include "support/child.h"

namespace {

std::string ReadBytes(const QString& Name) {
    std::ifstream in(Name.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WriteWholeFile, FullDiskLeavesNoPartialFileAndAnEarlierOneAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("DatiKVZxQMX.txt"));
    const std::string text(8 * 1024, 'r');
    const qmxtest::ChildConditions smallDisk{.MaxFileBytes = 1024};
    auto write = [&] {
        try {
            WriteWholeFile(name, text);
            return std::string("written");
        } catch (const Exception& e) {
            return std::string(e.what());
        }
    };

    const std::string full = "Cannot write file \"" + name.toStdString() + "\": File too large";
    EXPECT_EQ(qmxtest::InChild(smallDisk, write), full);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    std::ofstream(name.toStdString(), std::ios::binary) << "an earlier request";
    EXPECT_EQ(qmxtest::InChild(smallDisk, write), full);
    EXPECT_EQ(ReadBytes(name), "an earlier request");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("DatiKVZxQMX.txt")});

    EXPECT_EQ(write(), "written");  // without the limit
    EXPECT_EQ(ReadBytes(name), text);
}

}  // namespace

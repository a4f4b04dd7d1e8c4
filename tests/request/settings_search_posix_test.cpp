// Where the settings file is looked for: a table over which of the places hold one.
#include <gtest/gtest.h>

#include "request/settings_search.h"
#include "support/files.h"

using namespace qmx::request;

namespace fs = std::filesystem;

// Each row builds a folder tree with files in some of the places, derives the candidate paths from
// the environment and expects the first that exists.
TEST(SettingsSearch, FirstPlaceHoldingAFileWins) {
    const qmxtest::ScratchDir Scratch{"settings-search"};
    const fs::path& Root = Scratch.Root();
    const std::string Beside = (Root / "bin/qmxreg.ini").string(),
                      User = (Root / "cfg/qmxreg/qmxreg.ini").string(),
                      HomeDefault = (Root / "home/.config/qmxreg/qmxreg.ini").string(),
                      System = (Root / "etc/xdg/qmxreg/qmxreg.ini").string(),
                      Named = (Root / "named.ini").string();
    TSettingsEnvironment Env;
    Env.ProgramFolder = (Root / "bin").string();
    Env.XdgConfigHome = (Root / "cfg").string();
    Env.XdgConfigDirs = (Root / "etc/xdg").string();
    Env.Home = (Root / "home").string();

    const struct {
        std::vector<std::string> Files;  // the places that hold a file
        bool XdgHomeSet;
        std::optional<std::string> Found;
    } Cases[] = {
        {{Beside, User, System}, true, Beside},
        {{User, System}, true, User},
        {{HomeDefault, System}, true, System},  // with XDG_CONFIG_HOME set, ~/.config is not looked at
        {{HomeDefault, System}, false, HomeDefault},
        {{System}, false, System},
        {{}, true, std::nullopt},
    };
    for (const auto& c : Cases) {
        // Root itself goes too, so no file of an earlier row remains; create_directories makes it
        // again, and in the row without files it stays absent.
        fs::remove_all(Root);
        for (const auto& f : c.Files) {
            fs::create_directories(fs::path(f).parent_path());
            qmxtest::WriteFile(f, "[request]\n");
        }
        // A copy, so that unsetting XDG_CONFIG_HOME for one row doesn't carry over to the next.
        TSettingsEnvironment E = Env;
        if (!c.XdgHomeSet) E.XdgConfigHome.reset();
        EXPECT_EQ(FirstSettingsFile(SettingsSearchPath(E)), c.Found) << (c.Found ? *c.Found : "none");
    }

    // The last row left no files, so the list is built from the environment alone, whether or not
    // the places exist.
    EXPECT_EQ(SettingsSearchPath(Env), (std::vector<std::string>{Beside, User, System}));
    TSettingsEnvironment WithName = Env;
    WithName.QmxregConfig = Named;
    // A file named by QMXREG_CONFIG is the only place looked at: if it is absent, the search
    // doesn't fall back on the others.
    EXPECT_EQ(SettingsSearchPath(WithName), std::vector<std::string>{Named});
}

TEST(SettingsSearch, EnvironmentEdges) {
    TSettingsEnvironment Env;
    Env.ProgramFolder = "/opt/q";
    Env.Home = "/home/u";
    Env.QmxregConfig = "";          // set but empty: as if unset
    Env.XdgConfigHome = "rel/cfg";  // relative: ignored
    // Split at the colons this gives an empty entry, /etc/a, an empty entry, rel and /etc/b; only
    // the two absolute folders are kept, in their order.
    Env.XdgConfigDirs = ":/etc/a::rel:/etc/b";
    EXPECT_EQ(SettingsSearchPath(Env),
              (std::vector<std::string>{"/opt/q/qmxreg.ini", "/home/u/.config/qmxreg/qmxreg.ini",
                                        "/etc/a/qmxreg/qmxreg.ini", "/etc/b/qmxreg/qmxreg.ini"}));
    // An empty XDG_CONFIG_DIRS counts as unset and gives /etc/xdg, and without a home folder the
    // user's place drops out of the list.
    Env.XdgConfigDirs = "";
    Env.Home.reset();
    EXPECT_EQ(SettingsSearchPath(Env),
              (std::vector<std::string>{"/opt/q/qmxreg.ini", "/etc/xdg/qmxreg/qmxreg.ini"}));
    EXPECT_EQ(NoSettingsFileMessage(SettingsSearchPath(Env)),
              "No settings file was found. Looked at, in this order: /opt/q/qmxreg.ini, "
              "/etc/xdg/qmxreg/qmxreg.ini (set QMXREG_CONFIG to a settings file's path).");
}

TEST(SettingsSearch, WarnsOnlyWhenOthersMayReadThePassword) {
    using fs::perms;
    // The last argument tells whether the file holds the FTP password: without one, a file
    // readable by others brings no warning. With one, read permission for the group or for others
    // is enough on its own.
    EXPECT_EQ(ExposedPasswordWarning("/e/q.ini", perms::owner_read | perms::owner_write, true), "");
    EXPECT_EQ(ExposedPasswordWarning("/e/q.ini", perms::owner_read | perms::others_read, false), "");
    EXPECT_EQ(ExposedPasswordWarning("/e/q.ini", perms::owner_read | perms::group_read, true),
              "Warning: the settings file /e/q.ini holds the FTP password and other users can read it "
              "(chmod go-r /e/q.ini).");
    EXPECT_NE(ExposedPasswordWarning("/e/q.ini", perms::owner_read | perms::others_read, true), "");
}

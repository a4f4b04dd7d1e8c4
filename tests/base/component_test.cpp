#include "base/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its destruction, so the owner's order can be seen.
class Recorder : public TComponent {
public:
    Recorder(TComponent* AOwner, std::string AName, std::vector<std::string>& ALog)
        : TComponent(AOwner), Log(ALog) {
        Name = std::move(AName);
    }
    ~Recorder() override { Log.push_back(Name); }

private:
    std::vector<std::string>& Log;
};

}  // namespace

TEST(Component, OwnerListsInCreationOrderAndDestroysItsComponents) {
    std::vector<std::string> Log;
    {
        TComponent Owner(nullptr);
        new Recorder(&Owner, "a", Log);
        auto Middle = new Recorder(&Owner, "b", Log);
        auto Plain = new TComponent(&Owner);
        new Recorder(&Owner, "c", Log);
        ASSERT_EQ(Owner.ComponentCount(), 4);
        EXPECT_EQ(Owner.Components(0)->Name, "a");
        EXPECT_EQ(Owner.Components(1), Middle);
        EXPECT_EQ(Owner.Components(2), Plain);
        EXPECT_EQ(Owner.FindComponent("c"), Owner.Components(3));
        EXPECT_EQ(Owner.FindComponent("d"), nullptr);

        // A component destroyed on its own leaves its owner's list.
        delete Middle;
        EXPECT_EQ(Owner.ComponentCount(), 3);
        EXPECT_EQ(Owner.Components(1)->Owner(), &Owner);
    }
    // The last created goes first.
    EXPECT_EQ(Log, (std::vector<std::string>{"b", "c", "a"}));
}

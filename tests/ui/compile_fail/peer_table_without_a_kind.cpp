// A back end's table of peers that lacks the peer of one kind (TImage): it must not compile, and the
// error must name the class (the test that compiles this looks for it).
#include <memory>

#include "ui/peer_table.h"

namespace {

struct TCore {};

struct TPeer {
    virtual ~TPeer() = default;
};

template <class TControlClass>
struct TAnyPeer final : TPeer {
    using For = TControlClass;
    TAnyPeer(TCore&, TControlClass&) {}
};

}  // namespace

std::unique_ptr<TPeer> MakeSomePeer(TCore& Core, ui::TControl& Control) {
    using namespace ui;
    return MakePeer<TPeer, TAnyPeer<TForm>, TAnyPeer<TLabel>, TAnyPeer<TEdit>, TAnyPeer<TMemo>,
                    TAnyPeer<TButton>, TAnyPeer<TBitBtn>, TAnyPeer<TSpeedButton>, TAnyPeer<TCheckBox>,
                    TAnyPeer<TRadioButton>, TAnyPeer<TGroupBox>, TAnyPeer<TPanel>, TAnyPeer<TBevel>,
                    TAnyPeer<TComboBox>, TAnyPeer<TStatusBar>>(Core, Control);
}

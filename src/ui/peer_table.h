// A back end's table of peers, one per kind of control. Each peer class names the control class it
// draws (`using For = TLabel;`) and is made from (Core, Control). MakePeer picks the peer of Control's
// own class; a table that lacks one fails to compile at TPeerFor (an incomplete type), naming the class.
#pragma once

#include <memory>
#include <type_traits>

#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

template <class TControlClass, class... TPeers>
struct TPeerFor;  // no peer for TControlClass in the table

template <class TControlClass, class TPeer, class... TRest>
struct TPeerFor<TControlClass, TPeer, TRest...>
    : std::conditional_t<std::is_same_v<typename TPeer::For, TControlClass>, std::type_identity<TPeer>,
                         TPeerFor<TControlClass, TRest...>> {};

template <class TBase, class TCore, class... TPeers>
class TPeerMaker final : public TKindVisitor {
public:
    explicit TPeerMaker(TCore& Core) : fCore(Core) {}
    std::unique_ptr<TBase> Peer;

    void Visit(TForm& Form) override { Make(Form); }
    void Visit(TLabel& Label) override { Make(Label); }
    void Visit(TEdit& Edit) override { Make(Edit); }
    void Visit(TMemo& Memo) override { Make(Memo); }
    void Visit(TButton& Button) override { Make(Button); }
    void Visit(TBitBtn& Button) override { Make(Button); }
    void Visit(TSpeedButton& Button) override { Make(Button); }
    void Visit(TCheckBox& Box) override { Make(Box); }
    void Visit(TRadioButton& Button) override { Make(Button); }
    void Visit(TGroupBox& Box) override { Make(Box); }
    void Visit(TPanel& Panel) override { Make(Panel); }
    void Visit(TBevel& Bevel) override { Make(Bevel); }
    void Visit(TComboBox& Combo) override { Make(Combo); }
    void Visit(TStatusBar& Bar) override { Make(Bar); }
    void Visit(TImage& Image) override { Make(Image); }

private:
    template <class TControlClass>
    void Make(TControlClass& Control) {
        Peer = std::make_unique<typename TPeerFor<TControlClass, TPeers...>::type>(fCore, Control);
    }

    TCore& fCore;
};

template <class TBase, class... TPeers, class TCore>
std::unique_ptr<TBase> MakePeer(TCore& Core, TControl& Control) {
    TPeerMaker<TBase, TCore, TPeers...> maker(Core);
    VisitKind(Control, maker);
    return std::move(maker.Peer);
}

}  // namespace ui

// A back end's table of peers, one per kind of control (ui/kinds.h). Each peer class names the control
// class it draws (`using For = TLabel;`) and is made from (Core, Control). MakePeer picks the peer of
// Control's own class; it is compiled for every class of TControlKinds, so a table that lacks one fails
// to compile at TPeerFor (an incomplete type), naming the class.
#pragma once

#include <memory>
#include <type_traits>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/kinds.h"

namespace ui {

template <class TAction, class... TKinds>
auto VisitKindIn(TControl& Control, TAction& Action, TKindList<TKinds...>) {
    using TResult = std::common_type_t<std::invoke_result_t<TAction&, TKinds&>...>;
    TResult result{};
    ((Control.Is<TKinds>() ? (result = Action(static_cast<TKinds&>(Control)), true) : false) || ...);
    return result;
}

// Calls Action with Control as its own class; returns what Action returns (Action is compiled for every
// class of TControlKinds).
template <class TAction>
auto VisitKind(TControl& Control, TAction&& Action) {
    return VisitKindIn(Control, Action, TControlKinds{});
}

template <class TControlClass, class... TPeers>
struct TPeerFor;  // no peer for TControlClass in the table

template <class TControlClass, class TPeer, class... TRest>
struct TPeerFor<TControlClass, TPeer, TRest...>
    : std::conditional_t<std::is_same_v<typename TPeer::For, TControlClass>, std::type_identity<TPeer>,
                         TPeerFor<TControlClass, TRest...>> {};

template <class TBase, class... TPeers, class TCore>
std::unique_ptr<TBase> MakePeer(TCore& Core, TControl& Control) {
    return VisitKind(Control, [&Core]<class TControlClass>(TControlClass& Own) -> std::unique_ptr<TBase> {
        return std::make_unique<typename TPeerFor<TControlClass, TPeers...>::type>(Core, Own);
    });
}

}  // namespace ui

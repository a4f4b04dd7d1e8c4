#include "base/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : fOwner(nullptr) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // The last created goes first, as the component model does.
    while (!fComponents.empty()) delete fComponents.back();  // its destructor removes it from the list
    if (fOwner) fOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    for (TComponent* c : fComponents)
        if (c->Name == AName) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    fComponents.push_back(AComponent);
    AComponent->fOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    auto it = std::find(fComponents.begin(), fComponents.end(), AComponent);
    if (it != fComponents.end()) fComponents.erase(it);
    AComponent->fOwner = nullptr;
}

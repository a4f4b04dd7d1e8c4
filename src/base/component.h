// Stand-in for the component model: a named object with an owner. The owner lists its components in
// the order they were created and destroys them when it is destroyed itself.
#pragma once

#include <string>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return fOwner; }
    int ComponentCount() const { return int(fComponents.size()); }
    TComponent* Components(int Index) const { return fComponents.at(std::size_t(Index)); }

    // Looks for an owned component by name; nullptr when there is none.
    TComponent* FindComponent(const std::string& AName) const;

    std::string Name;

private:
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* fOwner;
    std::vector<TComponent*> fComponents;
};

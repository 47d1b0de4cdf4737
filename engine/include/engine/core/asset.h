#pragma once
// Base of shared data objects (assets): loaded once from assets/data/*.json and referenced by name
// from scenes, templates and other assets. One instance per name for the life of the application.
#include <string>

#include "engine/core/handle.h"

namespace engine {

class Asset : public Object {
public:
    ~Asset() override = default;
    const std::string& assetName() const { return assetName_; }
    // Called once after every asset's fields are set.
    virtual void onLoaded() {}

private:
    friend class AssetLibrary;
    std::string assetName_;
};

}  // namespace engine

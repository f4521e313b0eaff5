#pragma once

#include <string_view>

namespace quince {

// How a scene's menu object reaches the host: change scene, or open a web address.
class Navigator {
public:
    virtual void loadScene(std::string_view name) = 0;
    virtual void openUrl(std::string_view address) = 0;

protected:
    ~Navigator() = default;
};

} // namespace quince

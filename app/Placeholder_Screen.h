// Stands in for a screen class that is not built into this binary: shows the
// class's name and leaves by the back key where that screen would.
#pragma once

#include <string>

#include "app/Screen.h"

namespace playroom {

class Placeholder_Screen : public Screen {
public:
    static Placeholder_Screen* create(const std::string& className);
    static engine::Scene* createScene(const std::string& className);
    const char* kindName() const override { return className_.c_str(); }

protected:
    bool initContent() override;
    void touchEnded(engine::Touch* touch) override;

private:
    std::string className_;
};

}  // namespace playroom

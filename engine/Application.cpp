/*
 * Keeps the latest constructed Application and one shared set of GL context attributes in
 * function-local statics, so the attributes can be set before an Application exists.
 */
#include "engine/Application.h"

namespace engine {

namespace {
Application*& instance() {
    static Application* a = nullptr;
    return a;
}
GLContextAttrs& attrs() {
    static GLContextAttrs a;
    return a;
}
}  // namespace

Application::Application() { instance() = this; }
Application::~Application() {
    // A newer object may have taken the slot and stays registered.
    if (instance() == this) instance() = nullptr;
}
Application* Application::getInstance() { return instance(); }
void Application::setGLContextAttrs(const GLContextAttrs& a) { attrs() = a; }
GLContextAttrs Application::getGLContextAttrs() { return attrs(); }

}  // namespace engine

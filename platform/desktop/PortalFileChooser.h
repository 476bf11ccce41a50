// platform/desktop/PortalFileChooser.h: the desktop portal's file chooser over the session bus. The call
// blocks until the player has chosen or cancelled, so it runs off the main thread.
#pragma once
#include <optional>
#include <string>

namespace platform {

class PortalFileChooser {
public:
    // The portal's bus name, object and interfaces.
    static constexpr const char* BusName = "org.freedesktop.portal.Desktop";
    static constexpr const char* ObjectPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* Interface = "org.freedesktop.portal.FileChooser";
    static constexpr const char* RequestInterface = "org.freedesktop.portal.Request";

    // Asks the portal for one picture (PNG or JPEG) and gives its local path: empty when the player
    // cancelled or chose something that is not a local file, nothing when no portal answered (no bus,
    // no portal, an error), so another chooser may be tried. `busAddress` empty means the session bus.
    static std::optional<std::string> PickPicture(const std::string& title,
                                                  const std::string& busAddress = "");

    // The local path of a "file://" address, percent escapes decoded; nothing for any other address or a
    // malformed escape.
    static std::optional<std::string> PathOfFileUri(const std::string& uri);

    // The object path a request made by `uniqueName` with `token` is answered on.
    static std::string RequestPath(const std::string& uniqueName, const std::string& token);
};

}  // namespace platform

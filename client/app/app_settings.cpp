// Client settings and where their values go.
#include "client/app/app_settings.h"

#include "client/core/user_data.h"
#include "client/lobby/connectivity_probe.h"
#include "client/lobby/store_links.h"
#include "client/net/net_settings.h"
#include "client/platform/renderer.h"

namespace ludo {

// Registers the client's settings with names, defaults and help texts, and later hands the loaded
// values to the classes that use them. DeclareClientSettings has to run before the settings are
// loaded, and ApplyClientSettings after, because it looks values up by the declared names. The
// fonts and the window size are not handed on here; main reads those into RendererOptions itself.
void DeclareClientSettings(Settings& s) {
  s.DeclareText("server-host", "127.0.0.1", "game server host");
  s.DeclareInt("server-port", 9933, "game server TCP port");
  s.DeclareText("account-base-address", "http://127.0.0.1:8080", "base address of the account web service");
  s.DeclareText("result-base-address", "http://127.0.0.1:8080", "base address of the game-result service");
  s.DeclareText("api-key", "", "API key sent to the account web service in the SecretKey header", true);
  s.DeclareText(StoreLinks::kSettingName, StoreLinks::kDefaultStoreAddress,
                "the store's web address (app page and upgrade link)");
  s.DeclareText(ConnectivityProbe::kSettingName, "",
                "address the lobby's retry fetches before reconnecting (a GET that answers 200 while reachable); "
                "empty: the health address on server-host");
  s.DeclareBool("strong-computer", false, "computer seats of a local match play the stronger strategy until a level is chosen on the setup screen");
  s.DeclareText("font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "regular font file");
  s.DeclareText("bold-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "bold font file");
  // The default is read from a fresh RendererOptions, so the setting and the renderer's own
  // default cannot drift apart.
  s.DeclareText("fallback-font", RendererOptions{}.fallbackFontPath,
                "font file for the characters the regular font lacks (Chinese, Japanese); empty: none");
  s.DeclareText("devanagari-font", RendererOptions{}.devanagariFontPath,
                "font file for Devanagari (Hindi, Marathi ...), tried after fallback-font; empty: none");
  s.DeclareInt("window-width", 450, "initial window width in pixels (the portrait picture is letterboxed)");
  s.DeclareInt("window-height", 800, "initial window height in pixels");
  DeclareNetSettings(s);
}

std::string ApplyClientSettings(const Settings& s) {
  // The network values go first: on an error the function returns before it has changed any of the
  // values below.
  if (std::string error = ApplyNetSettings(s); !error.empty()) return error;
  UserData::secretKey(s.Text("api-key"));
  UserData::computerLevel = s.Bool("strong-computer") ? ComputerLevel::Strong : ComputerLevel::Random;
  StoreLinks::storeAddress(s.Text(StoreLinks::kSettingName));
  const std::string probe = s.Text(ConnectivityProbe::kSettingName);
  // An empty probe setting means the address is derived from server-host, so changing the host
  // alone moves the probe with it.
  ConnectivityProbe::address(probe.empty() ? ConnectivityProbe::DefaultFor(s.Text("server-host")) : probe);
  return {};
}

}  // namespace ludo

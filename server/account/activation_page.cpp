// The local test gateway's order page: a small HTML document drawn from the order alone, every value escaped.
#include "server/account/activation_page.h"

#include "server/ludo/name_rules.h"

namespace ludo::server::account {

namespace {

// Answers a browser's order request in one of two ways: a 303 to the configured gateway address,
// or an HTML page assembled here. On the local path the member name from the query is checked,
// escaped and joined with the amount and the style text into one string. Nothing is stored between
// calls.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Each input character is replaced once and the output is never scanned again, so the & of an
    // inserted entity stays as it is: <b> becomes &lt;b&gt;.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

constexpr const char* kStyle =
    "body{margin:0;padding:1px 16px;font-family:'DejaVu Sans',sans-serif;background:#1b2a4a;color:#1b2a4a}"
    ".card{max-width:420px;margin:48px auto;background:#fff;border-radius:18px;padding:28px 32px;"
    "box-shadow:0 8px 24px rgba(0,0,0,.35)}"
    ".badge{display:inline-block;background:#ffcf3f;color:#1b2a4a;font-weight:bold;border-radius:8px;"
    "padding:4px 10px;font-size:13px;letter-spacing:.5px}"
    "h1{font-size:24px;margin:18px 0 6px}p{line-height:1.45;margin:8px 0}"
    "table{width:100%;border-collapse:collapse;margin:18px 0}td{padding:10px 4px;border-bottom:1px solid #e3e7ef}"
    "td.v{text-align:right;font-weight:bold}.total td{font-size:20px;border-bottom:none}"
    ".note{font-size:13px;color:#5b6780}";

}  // namespace

std::string LocalGatewayPage(std::string_view member, std::int32_t amount) {
  // A name that fails the check becomes empty, and the Member row is then left out, so arbitrary
  // query text never shows on the page.
  const std::string who = ludo_ext::ValidUsername(member) ? Escaped(member) : "";
  std::string page =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Membership activation - local test gateway</title><style>";
  page += kStyle;
  page +=
      "</style></head><body><div class=\"card\"><span class=\"badge\">LOCAL TEST GATEWAY</span>"
      "<h1>Membership activation</h1><p>This is the local test gateway of this Ludo service. It shows the order "
      "the activation button opens; no payment is taken here.</p><table>";
  if (!who.empty()) page += "<tr><td>Member</td><td class=\"v\">" + who + "</td></tr>";
  page +=
      "<tr><td>Order</td><td class=\"v\">Membership activation</td></tr>"
      "<tr class=\"total\"><td>Amount</td><td class=\"v\">" +
      std::to_string(amount) +
      "</td></tr></table><p class=\"note\">In a deployment this address leads to the payment gateway's own "
      "order page, set by the operator.</p></div></body></html>";
  return page;
}

AccountAnswer ActivationPage(const httplib::Request& request, const AccountServiceSettings& settings) {
  // The address goes out exactly as configured; the userid of the query is not passed on to the
  // gateway.
  if (!settings.payment_gateway_address.empty())
    return {303, {}, "text/plain", {{"Location", settings.payment_gateway_address}}};
  // The policy blocks scripts, images and outside style sheets. kStyle sits in an inline style
  // element, so it needs 'unsafe-inline'; moved to a file of its own it would no longer load.
  return {200,
          LocalGatewayPage(request.get_param_value("userid"), settings.activation_amount),
          "text/html; charset=utf-8",
          {{"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'"},
           {"X-Content-Type-Options", "nosniff"},
           {"Cache-Control", "no-store"}}};
}

}  // namespace ludo::server::account

// The routes ludo-server's HTTP listener serves: GET /health, the account web service and its activation page.
#pragma once

#include "server/account/account_routes.h"
#include "server/app/http_listener.h"

namespace ludo::server::app {

// GET /health answers 200 "ok": the client's reachability probe.
void AddHealthRoute(HttpListener& listener);
// Every route of the table: its reads on the io threads, the writes that wait on the workers, the queued
// writes started there and answered when committed. The table must outlive the listener.
void AddAccountRoutes(HttpListener& listener, const account::AccountRoutes& routes);
// The public activation order page the client opens in the browser.
void AddActivationPage(HttpListener& listener, const account::AccountServiceSettings& settings);

}  // namespace ludo::server::app

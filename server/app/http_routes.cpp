// The routes of ludo-server's HTTP listener, each handed to the listener as a handler of its own.
#include "server/app/http_routes.h"

#include "server/account/activation_page.h"

namespace ludo::server::app {

namespace {

// Registers the server's HTTP endpoints on a listener and turns the account code's answers into
// the listener's own answer type. A handler either returns its answer or, for a started route,
// passes it on through a reply callback. Both ways end in this conversion, while the health route
// builds its answer directly.
HttpAnswer FromAccount(account::AccountAnswer answer) {
  return {answer.status, std::move(answer.body), std::move(answer.content_type), std::move(answer.headers)};
}

}  // namespace

void AddHealthRoute(HttpListener& listener) {
  listener.Route("GET", "/health", HandlerRuns::kOnIoThread,
                 [](const httplib::Request&) { return HttpAnswer{200, "ok", "text/plain"}; });
}

void AddAccountRoutes(HttpListener& listener, const account::AccountRoutes& routes) {
  for (auto& route : routes.Served()) {
    // A route with a start function answers through its callback. The others return their answer,
    // on a worker when they write, so that a waiting write holds up no io thread.
    if (route.start)
      listener.RouteStarted(route.method, route.path,
                            [start = std::move(route.start)](const httplib::Request& request, HttpReply reply) {
                              start(request, [reply](account::AccountAnswer answer) { reply(FromAccount(answer)); });
                            });
    else
      listener.Route(route.method, route.path, route.writes ? HandlerRuns::kOnWorker : HandlerRuns::kOnIoThread,
                     [serve = std::move(route.serve)](const httplib::Request& request) {
                       return FromAccount(serve(request));
                     });
  }
}

void AddActivationPage(HttpListener& listener, const account::AccountServiceSettings& settings) {
  listener.Route("GET", account::kActivationOrderPath, HandlerRuns::kOnIoThread,
                 [settings](const httplib::Request& request) { return FromAccount(account::ActivationPage(request, settings)); });
}

}  // namespace ludo::server::app

// The publisher account server's command line: serve, set up a development server, make development
// certificates, and administer activities and gift codes.
#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "publisher/server/Admin.h"
#include "publisher/server/DevCertificates.h"
#include "publisher/server/DevSetup.h"
#include "publisher/server/PublisherServer.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"

namespace {

using namespace Velmet::server;

// Tries XDG_DATA_HOME, then HOME, then a folder under the working directory. A variable that is
// set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the result is
// /home/u/.local/share/quorvia-publisher.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/quorvia-publisher";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quorvia-publisher";
    return "./quorvia-publisher-data";
}

// What the serve flags gave. An empty string or -1 means the flag was absent, and Serve then keeps
// the value it loaded from the settings.
struct ServeFlags {
    std::string listen, cert, key, database, publicUrl, accessLog;
    // -1 rather than 0 marks an absent flag, because 0 is a real choice for the ports (a free one)
    // and for the threads (one per core).
    int port = -1, timeWindow = -1, threads = -1, metricsPort = -1;
    std::string metricsListen;
    // Has no "absent" state, so Serve copies it in either case.
    bool plainHttp = false;
};

StorageSettings StorageOf(const ServerSettings& s) {
    return StorageSettings{s.SqlitePath(), s.database, s.database_connections};
}

std::string DescribeStorage(const ServerSettings& s) {
    // Never the connection string itself: it may hold a password.
    return s.database.empty() ? "SQLite file " + s.SqlitePath() : "PostgreSQL";
}

// Runs the server until it is stopped. The order matters: signals are blocked before any thread
// can start, the flags are merged before validation, and the port is bound before the address is
// logged. Errors leave as exceptions, which main turns into an exit code.
int Serve(const std::string& dataFolder, const ServeFlags& f) {
    // Signals go to one watcher thread, which stops the listener; every other thread blocks them, also
    // the log's own, which the first message (a warning below, say) may start.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the one that starts it, so this must come first. A blocked
    // signal stays pending: Ctrl+C during start-up is not lost but takes effect once the watcher
    // waits for it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ServerSettings s = ServerSettings::Load(dataFolder);
    // From here on a given flag wins over the loaded value, in this local copy only.
    if (!f.listen.empty()) s.listen = f.listen;
    // The test is >= 0, so that --port 0 overrides a port from the settings.
    if (f.port >= 0) s.port = f.port;
    if (!f.cert.empty()) s.certificate = f.cert;
    if (!f.key.empty()) s.private_key = f.key;
    if (!f.database.empty()) s.database = f.database;
    if (!f.publicUrl.empty()) s.public_url = f.publicUrl;
    if (f.timeWindow >= 0) s.time_window_seconds = f.timeWindow;
    if (f.threads >= 0) s.threads = f.threads;
    if (f.metricsPort >= 0) s.metrics_port = f.metricsPort;
    if (!f.metricsListen.empty()) s.metrics_listen = f.metricsListen;
    // Assigned without a test: whatever Load left here is replaced, so plain HTTP takes the flag
    // on each run.
    s.plain_http = f.plainHttp;
    // Comes after the merge, so it judges the values the server will really use, and before any
    // storage or port is opened.
    s.Validate();
    const std::string file = (std::filesystem::path(dataFolder) / ServerSettings::kFileName).string();
    // Only a warning: the server still starts.
    if (ServerSettings::ReadableByOthers(file))
        qv::Log::Warning(file + " holds signing keys and can be read by other users: chmod 600 it");
    if (!s.plain_http && ServerSettings::ReadableByOthers(s.Resolve(s.private_key)))
        qv::Log::Warning(s.Resolve(s.private_key) +
                         " is the server's TLS private key and can be read by other users: chmod 600 it");

    // Declared before the storage and the server so that it is destroyed after them: the server is
    // given only a raw pointer to it.
    std::unique_ptr<RequestLog> log;
    if (f.accessLog.empty() || f.accessLog == "-") {
        log = std::make_unique<RequestLog>(&std::cout);
    } else {
        log = RequestLog::ToFile(f.accessLog);
    }
    // Room for max_connections clients: the usual soft limit of 1024 files would cut them short.
    rlimit files{};
    // When the limit cannot be read, this step is skipped and the start goes on.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // The 256 leaves room for files that are not client connections. With max_connections 2000
        // the aim is 2256: a hard limit of 4096 allows that, while one of 1500 gives 1500 and
        // leads to the warning below.
        const rlim_t wanted = static_cast<rlim_t>(s.max_connections) + 256;
        if (files.rlim_cur < wanted) {
            // A process without special rights may raise its soft limit only as far as the hard
            // one, hence the min.
            files.rlim_cur = std::min(wanted, files.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        if (files.rlim_cur < wanted)
            qv::Log::Warning("Publisher server: only " + std::to_string(files.rlim_cur) +
                             " open files are allowed; fewer than max_connections clients can connect");
    }

    // SQLite reads run on the event loops beside the storage pool's writes: a connection for each.
    StorageSettings storageSettings = StorageOf(s);
    // With 4 configured connections and 8 loops this opens 12. PostgreSQL keeps the configured
    // number.
    if (s.database.empty()) storageSettings.connections += s.Loops();
    const auto storage = OpenStorage(storageSettings);

    PublisherServer server(s, *storage, log.get());
    // With port 0 the system chooses the port while binding, so the message with the server's
    // address has to come after this.
    server.Bind();
    qv::Log::Info("Publisher server: " + server.Origin() + " (" + DescribeStorage(s) + ", schema " +
                  std::to_string(storage->SchemaVersion()) + ", " + std::to_string(s.packages.size()) +
                  (s.packages.size() == 1 ? " package, " : " packages, ") + std::to_string(s.Loops()) +
                  " event loops); metrics on http://" + s.metrics_listen + ":" +
                  std::to_string(server.MetricsPort()) + "/metrics");
    // The thread uses signals and server by reference, so it must be joined before this function
    // returns.
    std::thread watcher([&] {
        int signal = 0;
        // Relies on the mask set at the top: sigwait needs its signals to be blocked.
        sigwait(&signals, &signal);
        qv::Log::Info("Publisher server: stopping");
        // Runs on an ordinary thread, not in a signal handler, so it may lock and allocate while
        // the main thread is inside Run.
        server.Stop();
    });
    // Blocks the main thread until the listener ends, either through Stop or by itself.
    server.Run();
    if (watcher.joinable()) {
        // Sent to this one thread, whose handle stays valid until the join even if it has already
        // finished. If the listener ended itself, the watcher now calls Stop after Run has
        // returned, so Stop has to bear that.
        pthread_kill(watcher.native_handle(), SIGTERM);  // wakes the watcher when the listener ended itself
        watcher.join();
    }
    return 0;
}

// Works on its own copy of the options. An empty game folder means the game's own one.
int Init(const std::string& dataFolder, DevSetup::Options o, bool gameSettings) {
    o.data_folder = dataFolder;
    if (gameSettings && o.game_data_folder.empty())
        o.game_data_folder = qv::Application::PersistentDataPath();
    // --no-game-settings wins even when --game-data-dir was given as well.
    if (!gameSettings) o.game_data_folder.clear();
    const DevSetup::Result r = DevSetup::Init(o);
    std::printf("server settings:  %s\ntrusted CA:       %s\n", r.server_settings.c_str(),
                r.ca_certificate.c_str());
    if (!r.game_settings.empty())
        std::printf("game settings:    %s (server_url %s, package_id %s, key, ca_file)\n",
                    r.game_settings.c_str(), o.server_url.c_str(), o.package_id.c_str());
    std::printf("start the server: ./run.sh publisher serve\n");
    return 0;
}

int DevCa(const std::string& folder, const std::vector<std::string>& names) {
    const auto f = DevCertificates::Make(folder, names);
    std::printf("CA certificate (trust this):  %s\nserver certificate and key:   %s %s\n",
                f.ca_certificate.c_str(), f.certificate.c_str(), f.private_key.c_str());
    return 0;
}

// Keeps the order of the entries and does not merge repeats: gold:5 and gold:3 give two products.
// The first malformed entry throws, and nothing is returned.
std::vector<StoredProduct> ParseProducts(const std::vector<std::string>& entries) {
    std::vector<StoredProduct> out;
    for (const std::string& entry : entries) {
        // The last colon splits the entry, so a name may contain colons itself: pack:gold:10 is 10
        // of pack:gold. A colon at position 0 would mean an empty name.
        const size_t colon = entry.rfind(':');
        if (colon == std::string::npos || colon == 0)
            throw AdminError("a product is NAME:COUNT, not '" + entry + "'");
        const std::string count = entry.substr(colon + 1);
        // Nine digits at most keep stoi in range, since 999999999 is below the 32-bit limit of
        // 2147483647. Signs and spaces are refused; 0 and leading zeros pass.
        if (count.empty() || count.size() > 9 || count.find_first_not_of("0123456789") != std::string::npos)
            throw AdminError("the count of '" + entry.substr(0, colon) + "' must be a whole number");
        out.push_back({entry.substr(0, colon), std::stoi(count)});
    }
    return out;
}

}  // namespace

// Exit codes: 0 for success, 2 for a bad command line, bad settings or a refused request, 1 for
// other errors. The options are bound to the local variables below by reference, so these must
// stay alive until the parse is done.
int main(int argc, char** argv) {
    CLI::App cli{"quorvia-publisher: the publisher account server"};
    // Exactly one subcommand, so the chain of tests after the parse meets one match.
    cli.require_subcommand(1);
    std::string dataFolder = DefaultDataFolder();
    cli.add_option("--data-dir", dataFolder, "Server data folder (server.json, publisher.db, tls/)")
        ->capture_default_str();

    ServeFlags serve;
    auto* serveCmd = cli.add_subcommand("serve", "Serve the account API (HTTPS unless --plain-http)");
    serveCmd->add_option("--listen", serve.listen, "Address to listen on (default 127.0.0.1)");
    serveCmd->add_option("--port", serve.port, "Port (default 8443; 0 picks a free one)")
        ->check(CLI::Range(0, 65535));
    serveCmd->add_option("--cert", serve.cert, "TLS certificate chain, PEM (default tls/server.pem)");
    serveCmd->add_option("--key", serve.key, "TLS private key, PEM (default tls/server.key)");
    serveCmd->add_flag("--plain-http", serve.plainHttp, "Serve plain HTTP (only on a loopback address)");
    serveCmd->add_option(
        "--database", serve.database,
        "PostgreSQL connection string (default: SQLite in the data folder); prefer the variable "
        "QUORVIA_PUBLISHER_DATABASE when it holds a password");
    serveCmd->add_option("--public-url", serve.publicUrl,
                         "Origin of picture addresses (default: the request's)");
    serveCmd->add_option("--access-log", serve.accessLog, "Request log file ('-' or none: standard output)");
    // The range starts at 1, so the window cannot be switched off from the command line.
    serveCmd
        ->add_option("--time-window", serve.timeWindow, "Seconds a request's time may differ from the clock")
        ->check(CLI::Range(1, 86400));
    serveCmd->add_option("--threads", serve.threads, "Event loops (0, the default: one per core)")
        ->check(CLI::Range(0, 1024));
    serveCmd
        ->add_option("--metrics-port", serve.metricsPort, "Port of /metrics (default 9464; 0: any free one)")
        ->check(CLI::Range(0, 65535));
    serveCmd->add_option("--metrics-listen", serve.metricsListen, "Address of /metrics (default 127.0.0.1)");

    DevSetup::Options init;
    // The flag is negative, and Init takes the opposite.
    bool noGame = false;
    auto* initCmd = cli.add_subcommand("init", "Set up a development server and point the game at it");
    initCmd->add_option("--package", init.package_id, "The game's package id")->capture_default_str();
    initCmd->add_option("--game-data-dir", init.game_data_folder,
                        "The game's data folder (default: the game's own)");
    initCmd->add_option("--server-url", init.server_url, "The address the game uses")->capture_default_str();
    initCmd->add_flag("--no-game-settings", noGame, "Do not write the game's publisher.json");

    std::string caFolder;
    std::vector<std::string> names = DevCertificates::DefaultNames();
    auto* caCmd = cli.add_subcommand("dev-ca", "Make a development CA and a server certificate signed by it");
    caCmd->add_option("--out", caFolder,
                      "Folder for ca.pem, ca.key, server.pem, server.key (default <data>/tls)");
    // Names given here replace the default list instead of adding to it, so a default that is
    // still wanted must be repeated.
    caCmd->add_option("--name", names, "Host names and addresses of the server")->capture_default_str();

    auto* statsCmd = cli.add_subcommand("stats", "Count users, activities, gift codes and redemptions");

    auto* activityCmd = cli.add_subcommand("activity", "Activity banners");
    activityCmd->require_subcommand(1);
    std::string picture, pictureUrl, link;
    int position = 0;
    int64_t activityId = 0;
    auto* activityAdd = activityCmd->add_subcommand("add", "Add a banner");
    // Kept in a variable so that --picture-url can exclude it. Giving both fails in the parser;
    // giving neither passes it and is caught when the command runs.
    auto* pictureOpt =
        activityAdd->add_option("--picture", picture, "PNG or JPEG file, served by this server")
            ->check(CLI::ExistingFile);
    activityAdd->add_option("--picture-url", pictureUrl, "Or: the address of a picture elsewhere")
        ->excludes(pictureOpt);
    activityAdd->add_option("--link", link, "Address the banner opens");
    activityAdd->add_option("--position", position, "Order among the banners (lower first)")
        ->capture_default_str();
    activityCmd->add_subcommand("list", "List the banners");
    activityCmd->add_subcommand("remove", "Remove a banner")
        ->add_option("id", activityId, "Banner id")
        ->required();

    auto* giftCmd = cli.add_subcommand("giftcode", "Gift codes");
    giftCmd->require_subcommand(1);
    std::string code;
    std::vector<std::string> products;
    auto* giftAdd = giftCmd->add_subcommand("add", "Add a gift code");
    giftAdd->add_option("code", code, "The code players type")->required();
    // Being required, it hands ParseProducts at least one entry.
    giftAdd->add_option("--product", products, "NAME:COUNT, once per product")->required();
    giftCmd->add_subcommand("list", "List the gift codes with their redemptions");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, with code 0. The library's various
        // codes for real errors, such as 106 for a missing argument, all become 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    try {
        // A subcommand converts to true when the command line named it.
        if (*serveCmd) return Serve(dataFolder, serve);
        if (*initCmd) return Init(dataFolder, init, !noGame);
        // The default is built only now, because --data-dir may have changed dataFolder during the
        // parse.
        if (*caCmd) return DevCa(caFolder.empty() ? dataFolder + "/tls" : caFolder, names);
        // The remaining commands open the storage themselves and need no running server. They have
        // no --database flag, so the database comes from what Load returns.
        ServerSettings s = ServerSettings::Load(dataFolder);
        const auto storage = OpenStorage(StorageOf(s));
        Admin admin(*storage);
        if (*statsCmd) {
            admin.Stats(std::cout);
        } else if (*activityCmd) {
            if (activityCmd->got_subcommand("list")) {
                admin.ListActivities(std::cout);
            } else if (activityCmd->got_subcommand("remove")) {
                if (!admin.RemoveActivity(activityId))
                    throw AdminError("no banner " + std::to_string(activityId));
            } else if (!picture.empty()) {
                std::cout << "banner " << admin.AddActivityWithPicture(picture, link, position) << "\n";
            } else if (!pictureUrl.empty()) {
                std::cout << "banner " << admin.AddActivityWithUrl(pictureUrl, link, position) << "\n";
            } else {
                throw AdminError("a banner needs --picture FILE or --picture-url URL");
            }
        } else if (*giftCmd) {
            if (giftCmd->got_subcommand("list")) {
                admin.ListGiftCodes(std::cout);
            } else {
                // The products are parsed before the call, so a malformed one adds no code.
                admin.AddGiftCode(code, ParseProducts(products));
                std::cout << "gift code added\n";
            }
        }
        return 0;
    } catch (const SettingsError& e) {
        // Handlers are tried in order, so the one for std::exception must stay last, or it could
        // take these errors and return 1.
        std::fprintf(stderr, "quorvia-publisher: %s\n", e.what());
        return 2;
    } catch (const AdminError& e) {
        std::fprintf(stderr, "quorvia-publisher: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvia-publisher: %s\n", e.what());
        return 1;
    }
}

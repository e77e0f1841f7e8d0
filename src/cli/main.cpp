// marvolin3-cli: the command-line tool that drives a Marvolin database from
// scripts, automation and tests.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Command.h"

namespace {

int usage(std::ostream& out) {
    out << "usage: marvolin3-cli COMMAND ARGUMENTS\n\ncommands:\n";
    for (const cli::Command& c : cli::commands()) {
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
    // Returns 1 so a caller can pass it on as a failing exit status; help ignores it and exits
    // with 0.
    return 1;
}

std::string programDir(const char* argv0) {
    std::error_code ec;
    // /proc/self/exe names the real executable on Linux; when it cannot be read, argv[0] is made
    // absolute against the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    return exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage(std::cerr);
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        usage(std::cout);
        return 0;
    }
    for (const cli::Command& c : cli::commands()) {
        if (c.name == name) {
            // The command sees only the words after its name: "marvolin3-cli words 12" gives it
            // {"12"}.
            std::vector<std::string> args(argv + 2, argv + argc);
            cli::Io io{std::cin, std::cout, std::cerr, programDir(argv[0])};
            return c.run(args, io);
        }
    }
    std::cerr << "marvolin3-cli: unknown command \"" << name << "\"\n";
    // An unknown command prints the usage to standard error and exits with 1.
    return usage(std::cerr);
}

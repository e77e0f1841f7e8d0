// durability_writer DB [COUNT]: runs the operations of a user's day on DB,
// continuing after the last one in the file, and prints "committed N" once
// operation N is committed. The kill test kills it at random moments.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "DurabilityWriter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: durability_writer DB [COUNT]\n");
        return 2;
    }
    const long long count = argc > 2 ? std::atoll(argv[2]) : 1000000;
    try {
        auto c = jet::Connection::open(argv[1], jet::Connection::OpenMode::ReadWriteCreate);
        jet::durability::createSchema(*c);
        const std::int64_t first = jet::durability::lastOperation(*c) + 1;
        for (std::int64_t op = first; op < first + count; ++op) {
            jet::durability::runOperation(*c, op);
            std::printf("committed %lld\n", static_cast<long long>(op));
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "durability_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}

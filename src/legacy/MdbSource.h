#pragma once

#include <memory>
#include <string>

#include "legacy/Source.h"

namespace legacy {

// A Jet 3 or Jet 4 database file read through mdbtools' libmdb. The file is
// opened read-only and never changed; its database password does not stand
// in the way (libmdb reads past it).
class MdbSource : public TableSource {
public:
    // Opens the file. Throws ImportError when it is missing, is not a Jet
    // database or is damaged. `jet3Charset` is the code page of the texts of
    // a Jet 3 file (Jet 4 keeps its texts in Unicode); empty: the one in
    // MDB_JET3_CHARSET, else Windows-1251.
    explicit MdbSource(const std::string& path, const std::string& jet3Charset = {});
    ~MdbSource() override;
    MdbSource(const MdbSource&) = delete;
    MdbSource& operator=(const MdbSource&) = delete;

    // "Jet 3", "Jet 4", "ACE 12" ... as the file says.
    std::string format() const;

    std::vector<SourceTable> tables() override;
    void readRows(const SourceTable& table, const RowSink& row) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace legacy

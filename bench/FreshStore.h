#pragma once

// The store on a new, empty file in a temporary data folder that lives for the whole run and is
// removed at exit, so rows left by one benchmark do not slow another.

#include "store/DataStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace clavora::bench {

class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "clavora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    }
    ~BenchFolder()
    {
        DataStore::GetInstance().Close();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::string m_folder;
};

inline DataStore& FreshStore(const char* model)
{
    static BenchFolder folder;
    DataStore& store = DataStore::GetInstance();
    store.DeleteForDevice(model);
    if (!store.OpenForDevice(model))
        std::abort();
    return store;
}

} // namespace clavora::bench

clavora_add_fuzzer(zip
  SOURCES fuzz/zip_fuzz.cpp app/update/ZipExtractor.cpp
  LIBS PkgConfig::MINIZIP PkgConfig::ZLIB)

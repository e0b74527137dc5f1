clavora_add_fuzzer(settings
  SOURCES fuzz/settings_fuzz.cpp app/platform/Settings.cpp app/platform/DecimalText.cpp app/platform/FileIo.cpp app/platform/Paths.cpp
  LIBS lumoui PkgConfig::GLIB)

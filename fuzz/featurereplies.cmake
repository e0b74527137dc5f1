clavora_add_fuzzer(featurereplies
  SOURCES fuzz/featurereplies_fuzz.cpp
    app/device/protocol/FeatureCommands.cpp app/device/protocol/LightFields.cpp
    app/device/protocol/MacroEncoding.cpp app/update/VersionText.cpp
    app/platform/Settings.cpp app/platform/DecimalText.cpp app/platform/FileIo.cpp app/platform/Paths.cpp
  LIBS lumoui PkgConfig::GLIB)

clavora_add_fuzzer(description
  SOURCES fuzz/description_fuzz.cpp
    app/description/DeviceDescription.cpp app/description/NumberText.cpp app/description/KeyboardModel.cpp
    app/platform/Paths.cpp app/platform/Settings.cpp app/platform/FileIo.cpp app/platform/TextCodec.cpp
    app/profiles/XmlDocument.cpp app/profiles/XmlEncoding.cpp app/profiles/XmlParser.cpp
    app/profiles/XmlResult.cpp app/profiles/XmlSyntax.cpp app/profiles/XmlTree.cpp
  LIBS lumoui PkgConfig::GLIB)

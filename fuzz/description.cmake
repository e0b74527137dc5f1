clavora_add_fuzzer(description
  SOURCES fuzz/description_fuzz.cpp
    app/description/DeviceDescription.cpp app/description/NumberText.cpp app/description/KeyboardModel.cpp
    app/platform/Paths.cpp app/platform/Settings.cpp app/platform/DecimalText.cpp app/platform/FileIo.cpp app/platform/TextCodec.cpp
    app/xml/XmlDocument.cpp app/xml/XmlEncoding.cpp app/xml/XmlParser.cpp
    app/xml/XmlResult.cpp app/xml/XmlSyntax.cpp app/xml/XmlTree.cpp
  LIBS lumoui PkgConfig::GLIB)

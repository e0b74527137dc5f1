clavora_add_fuzzer(xml
  SOURCES fuzz/xml_fuzz.cpp
    app/xml/XmlDocument.cpp app/xml/XmlEncoding.cpp app/xml/XmlParser.cpp
    app/xml/XmlResult.cpp app/xml/XmlSyntax.cpp app/xml/XmlTree.cpp
    app/platform/TextCodec.cpp app/platform/FileIo.cpp
  LIBS PkgConfig::GLIB)

clavora_add_fuzzer(exchange
  SOURCES fuzz/exchange_fuzz.cpp
    app/exchange/ExchangeFormat.cpp app/exchange/ExchangeNames.cpp app/exchange/ExchangeStatus.cpp
    app/xml/XmlDocument.cpp app/xml/XmlEncoding.cpp app/xml/XmlParser.cpp
    app/xml/XmlResult.cpp app/xml/XmlSyntax.cpp app/xml/XmlTree.cpp
    app/platform/TextCodec.cpp app/platform/FileIo.cpp app/platform/Utf8Text.cpp app/platform/DecimalText.cpp
  LIBS PkgConfig::GLIB)

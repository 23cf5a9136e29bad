<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>operatormenu</name>
    <message id="C2">
        <location filename="x.cpp" line="3"/>
        <source>Shut down?<byte value="xd"/>
Now?</source>
        <comment>Text2</comment>
        <extracomment>asked at exit</extracomment>
        <translatorcomment>short</translatorcomment>
        <translation>Leáll?<byte value="13"/>
Most?</translation>
        <extra-loc-version>1</extra-loc-version>
    </message>
    <message id="C3" numerus="yes">
        <source>%d alarm(s)</source>
        <translation>
            <numerusform>%d riasztás</numerusform>
            <numerusform>%d riasztás</numerusform>
        </translation>
        <extra-loc-version>1</extra-loc-version>
    </message>
    <message id="C1">
        <source>Silence</source>
        <translation variants="yes"><lengthvariant>Némítás</lengthvariant><lengthvariant>Ném.</lengthvariant></translation>
        <extra-loc-version>1</extra-loc-version>
    </message>
    <message id="C4">
        <source>No</source>
        <translation type="obsolete">Nem</translation>
    </message>
    <message id="C9">
        <source>Gone</source>
        <translation type="vanished">Nincs</translation>
    </message>
</context>
</TS>

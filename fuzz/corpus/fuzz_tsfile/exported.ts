<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
    <context>
        <name>operatormenu</name>
        <message id="C1">
            <source>Silence</source>
            <comment>Text1</comment>
            <translation>Némítás</translation>
            <extra-loc-version>1</extra-loc-version>
        </message>
        <message id="C2">
            <source>Shut down?&#13;
Now?</source>
            <oldsource>Exit?</oldsource>
            <comment>Text2</comment>
            <translation type="unfinished">Kilép?</translation>
            <extra-loc-version>2</extra-loc-version>
            <extra-loc-oldversion>1</extra-loc-oldversion>
        </message>
    </context>
    <context>
        <name>MainFrm</name>
        <message id="P1">
            <source>Action</source>
            <comment>btnAction.Caption</comment>
            <translation type="unfinished"/>
            <extra-loc-version>2</extra-loc-version>
        </message>
    </context>
</TS>

<?xml version="1.0"?>
<TS language="hu_HU"><context><name>x</name><message id="C1"><source>a</source><translation>b<b/></translation></message></context></TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ZoApplication</name>
    <message>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
</context>
</TS>

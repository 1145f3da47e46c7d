<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ZoApplication</name>
    <message>
        <source>unknown</source>
        <translation>unknown author</translation>
    </message>
</context>
</TS>

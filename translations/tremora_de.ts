<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Texts</name>
    <message>
        <source>&amp;Print</source>
        <comment>1008</comment>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>1009</comment>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Tremora Help</source>
        <comment>1014</comment>
        <translation>&amp;Tremora-Hilfe</translation>
    </message>
    <message>
        <source>Fenwold &amp;Homepage</source>
        <comment>1016</comment>
        <translation>Fenwold-&amp;Homepage</translation>
    </message>
    <message>
        <source>&amp;About Tremora for Linux...</source>
        <comment>1017</comment>
        <translation>Ü&amp;ber Tremora für Linux...</translation>
    </message>
    <message>
        <source>Halmere &amp;Homepage</source>
        <comment>1018</comment>
        <translation>Halmere-&amp;Homepage</translation>
    </message>
    <message>
        <source>Wenlow &amp;Homepage</source>
        <comment>1019</comment>
        <translation>Wenlow-&amp;Homepage</translation>
    </message>
    <message>
        <source>Ostrel &amp;Homepage</source>
        <comment>1020</comment>
        <translation>Ostrel-&amp;Homepage</translation>
    </message>
    <message>
        <source>Pellam &amp;Homepage</source>
        <comment>1021</comment>
        <translation>Pellam-&amp;Homepage</translation>
    </message>
    <message>
        <source>Dovreth &amp;Homepage</source>
        <comment>1022</comment>
        <translation>Dovreth-&amp;Homepage</translation>
    </message>
    <message>
        <source>Tremora Vibration</source>
        <comment>1030</comment>
        <translation>Tremora Vibration</translation>
    </message>
    <message>
        <source>Open Datafile</source>
        <comment>1034</comment>
        <translation>Datendatei öffnen</translation>
    </message>
    <message>
        <source>Save Datafile</source>
        <comment>1036</comment>
        <translation>Datendatei speichern</translation>
    </message>
    <message>
        <source>Gravlo 100 Vibration</source>
        <comment>1037</comment>
        <translation>Gravlo 100 Vibration</translation>
    </message>
    <message>
        <source>About Gravlo 100</source>
        <comment>1038</comment>
        <translation>Über Gravlo 100</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>1059</comment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Sample 2</source>
        <comment>1061</comment>
        <translation>Beispiel 2</translation>
    </message>
    <message>
        <source>Sample 3</source>
        <comment>1062</comment>
        <translation>Beispiel 3</translation>
    </message>
    <message>
        <source>Sample 4</source>
        <comment>1063</comment>
        <translation>Beispiel 4</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>1065</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>1066</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Tremora</source>
        <comment>1067</comment>
        <translation>Über Tremora</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>1069</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>1102</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you wish to delete</source>
        <comment>1109</comment>
        <translation>Wirklich löschen:</translation>
    </message>
    <message>
        <source>Identifying Instrument.</source>
        <comment>2005</comment>
        <translation>Messgerät wird erkannt.</translation>
    </message>
    <message>
        <source>Click OK, then select the snapshot you wish to compare with.</source>
        <comment>2100</comment>
        <translation>Klicken Sie auf OK und wählen Sie dann den Schnappschuss, mit dem verglichen werden soll.</translation>
    </message>
    <message>
        <source>Compare Snapshots</source>
        <comment>2101</comment>
        <translation>Schnappschüsse vergleichen</translation>
    </message>
    <message>
        <source>These snapshots are not the same type and can not be compared.</source>
        <comment>2120</comment>
        <translation>Diese Schnappschüsse sind nicht von derselben Art und können nicht verglichen werden.</translation>
    </message>
    <message>
        <source>These snapshots do not use the same filter.  Do you wish to compare anyway?</source>
        <comment>2122</comment>
        <translation>Diese Schnappschüsse verwenden nicht denselben Filter.  Trotzdem vergleichen?</translation>
    </message>
    <message>
        <source>Company Logo File</source>
        <comment>2167</comment>
        <translation>Datei des Firmenlogos</translation>
    </message>
    <message>
        <source>Download Progress</source>
        <comment>3001</comment>
        <translation>Fortschritt der Übertragung</translation>
    </message>
    <message>
        <source>Initialising...</source>
        <comment>3003</comment>
        <translation>Wird vorbereitet...</translation>
    </message>
    <message>
        <source>Nimbry &amp;Homepage</source>
        <comment>5101</comment>
        <translation>Nimbry-&amp;Homepage</translation>
    </message>
    <message>
        <source>&amp;Nimbry ZephraPlus </source>
        <comment>5108</comment>
        <translation>&amp;Nimbry ZephraPlus </translation>
    </message>
    <message>
        <source>&amp;About Nimbry ZephraPlus for Linux...</source>
        <comment>5109</comment>
        <translation>Ü&amp;ber Nimbry ZephraPlus für Linux...</translation>
    </message>
    <message>
        <source>Nimbry ZephraPlus Vibration</source>
        <comment>5110</comment>
        <translation>Nimbry ZephraPlus Vibration</translation>
    </message>
    <message>
        <source>About Nimbry ZephraPlus</source>
        <comment>5112</comment>
        <translation>Über Nimbry ZephraPlus</translation>
    </message>
    <message>
        <source>&amp;Tremora Help</source>
        <comment>10000</comment>
        <translation>&amp;Tremora-Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Tremora for Linux</source>
        <comment>10001</comment>
        <translation>Ü&amp;ber Tremora für Linux</translation>
    </message>
    <message>
        <source>Tremora Vibration</source>
        <comment>10002</comment>
        <translation>Tremora Vibration</translation>
    </message>
    <message>
        <source>About Tremora</source>
        <comment>10004</comment>
        <translation>Über Tremora</translation>
    </message>
    <message>
        <source>&amp;Gravlo 100 Help</source>
        <comment>10009</comment>
        <translation>&amp;Gravlo-100-Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Gravlo 100 for Linux</source>
        <comment>10010</comment>
        <translation>Ü&amp;ber Gravlo 100 für Linux</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Texts</name>
    <message>
        <source>&amp;Print</source>
        <comment>1008</comment>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <comment>1009</comment>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Tremora Help</source>
        <comment>1014</comment>
        <translation>Aide de &amp;Tremora</translation>
    </message>
    <message>
        <source>Fenwold &amp;Homepage</source>
        <comment>1016</comment>
        <translation>Site &amp;web de Fenwold</translation>
    </message>
    <message>
        <source>&amp;About Tremora for Linux...</source>
        <comment>1017</comment>
        <translation>À &amp;propos de Tremora pour Linux...</translation>
    </message>
    <message>
        <source>Halmere &amp;Homepage</source>
        <comment>1018</comment>
        <translation>Site &amp;web de Halmere</translation>
    </message>
    <message>
        <source>Wenlow &amp;Homepage</source>
        <comment>1019</comment>
        <translation>Site &amp;web de Wenlow</translation>
    </message>
    <message>
        <source>Ostrel &amp;Homepage</source>
        <comment>1020</comment>
        <translation>Site &amp;web de Ostrel</translation>
    </message>
    <message>
        <source>Pellam &amp;Homepage</source>
        <comment>1021</comment>
        <translation>Site &amp;web de Pellam</translation>
    </message>
    <message>
        <source>Dovreth &amp;Homepage</source>
        <comment>1022</comment>
        <translation>Site &amp;web de Dovreth</translation>
    </message>
    <message>
        <source>Tremora Vibration</source>
        <comment>1030</comment>
        <translation>Tremora Vibration</translation>
    </message>
    <message>
        <source>Open Datafile</source>
        <comment>1034</comment>
        <translation>Ouvrir un fichier de données</translation>
    </message>
    <message>
        <source>Save Datafile</source>
        <comment>1036</comment>
        <translation>Enregistrer le fichier de données</translation>
    </message>
    <message>
        <source>Gravlo 100 Vibration</source>
        <comment>1037</comment>
        <translation>Gravlo 100 Vibration</translation>
    </message>
    <message>
        <source>About Gravlo 100</source>
        <comment>1038</comment>
        <translation>À propos de Gravlo 100</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>1059</comment>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Sample 2</source>
        <comment>1061</comment>
        <translation>Exemple 2</translation>
    </message>
    <message>
        <source>Sample 3</source>
        <comment>1062</comment>
        <translation>Exemple 3</translation>
    </message>
    <message>
        <source>Sample 4</source>
        <comment>1063</comment>
        <translation>Exemple 4</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>1065</comment>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>1066</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Tremora</source>
        <comment>1067</comment>
        <translation>À propos de Tremora</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>1069</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>1102</comment>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Are you sure you wish to delete</source>
        <comment>1109</comment>
        <translation>Voulez-vous vraiment supprimer</translation>
    </message>
    <message>
        <source>Identifying Instrument.</source>
        <comment>2005</comment>
        <translation>Identification de l&apos;appareil.</translation>
    </message>
    <message>
        <source>Click OK, then select the snapshot you wish to compare with.</source>
        <comment>2100</comment>
        <translation>Cliquez sur OK, puis sélectionnez l&apos;instantané avec lequel comparer.</translation>
    </message>
    <message>
        <source>Compare Snapshots</source>
        <comment>2101</comment>
        <translation>Comparer des instantanés</translation>
    </message>
    <message>
        <source>These snapshots are not the same type and can not be compared.</source>
        <comment>2120</comment>
        <translation>Ces instantanés ne sont pas du même type et ne peuvent pas être comparés.</translation>
    </message>
    <message>
        <source>These snapshots do not use the same filter.  Do you wish to compare anyway?</source>
        <comment>2122</comment>
        <translation>Ces instantanés n&apos;utilisent pas le même filtre.  Voulez-vous quand même les comparer ?</translation>
    </message>
    <message>
        <source>Company Logo File</source>
        <comment>2167</comment>
        <translation>Fichier du logo de l&apos;entreprise</translation>
    </message>
    <message>
        <source>Download Progress</source>
        <comment>3001</comment>
        <translation>Progression du téléchargement</translation>
    </message>
    <message>
        <source>Initialising...</source>
        <comment>3003</comment>
        <translation>Initialisation...</translation>
    </message>
    <message>
        <source>Nimbry &amp;Homepage</source>
        <comment>5101</comment>
        <translation>Site &amp;web de Nimbry</translation>
    </message>
    <message>
        <source>&amp;Nimbry ZephraPlus </source>
        <comment>5108</comment>
        <translation>&amp;Nimbry ZephraPlus </translation>
    </message>
    <message>
        <source>&amp;About Nimbry ZephraPlus for Linux...</source>
        <comment>5109</comment>
        <translation>À &amp;propos de Nimbry ZephraPlus pour Linux...</translation>
    </message>
    <message>
        <source>Nimbry ZephraPlus Vibration</source>
        <comment>5110</comment>
        <translation>Nimbry ZephraPlus Vibration</translation>
    </message>
    <message>
        <source>About Nimbry ZephraPlus</source>
        <comment>5112</comment>
        <translation>À propos de Nimbry ZephraPlus</translation>
    </message>
    <message>
        <source>&amp;Tremora Help</source>
        <comment>10000</comment>
        <translation>Aide de &amp;Tremora</translation>
    </message>
    <message>
        <source>&amp;About Tremora for Linux</source>
        <comment>10001</comment>
        <translation>À &amp;propos de Tremora pour Linux</translation>
    </message>
    <message>
        <source>Tremora Vibration</source>
        <comment>10002</comment>
        <translation>Tremora Vibration</translation>
    </message>
    <message>
        <source>About Tremora</source>
        <comment>10004</comment>
        <translation>À propos de Tremora</translation>
    </message>
    <message>
        <source>&amp;Gravlo 100 Help</source>
        <comment>10009</comment>
        <translation>Aide de &amp;Gravlo 100</translation>
    </message>
    <message>
        <source>&amp;About Gravlo 100 for Linux</source>
        <comment>10010</comment>
        <translation>À &amp;propos de Gravlo 100 pour Linux</translation>
    </message>
</context>
</TS>

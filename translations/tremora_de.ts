<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Cli</name>
    <message>
        <source>Print this help and exit.</source>
        <translation>Diese Hilfe ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Print the program&apos;s name and version and exit.</source>
        <translation>Name und Version des Programms ausgeben und beenden.</translation>
    </message>
    <message>
        <source>usage: tremora-cli %1 %2</source>
        <translation>Aufruf: tremora-cli %1 %2</translation>
    </message>
    <message>
        <source>Run &apos;tremora-cli %1 --help&apos; for the options.</source>
        <translation>Die Optionen zeigt &apos;tremora-cli %1 --help&apos;.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>%1 is not a datafile: name a measurement (.cd5), legacy survey (.cd3) or log (.cd8) datafile</source>
        <translation>%1 ist keine Datendatei: Geben Sie eine Datendatei mit Messungen (.cd5), mit Messorten im alten Format (.cd3) oder mit Gerätemessungen (.cd8) an</translation>
    </message>
    <message>
        <source>usage: tremora-cli COMMAND ARGUMENTS</source>
        <translation>Aufruf: tremora-cli BEFEHL ARGUMENTE</translation>
    </message>
    <message>
        <source>Every command takes --help (its own options) and --version.</source>
        <translation>Jeder Befehl kennt --help (seine eigenen Optionen) und --version.</translation>
    </message>
    <message>
        <source>name a command</source>
        <translation>geben Sie einen Befehl an</translation>
    </message>
    <message>
        <source>unknown command %1 (the commands are listed below)</source>
        <translation>unbekannter Befehl %1 (die Befehle stehen unten)</translation>
    </message>
    <message>
        <source>--csv-locale takes a locale name such as de_DE or en_US, not %1</source>
        <translation>--csv-locale erwartet einen Gebietsschema-Namen wie de_DE oder en_US, nicht %1</translation>
    </message>
</context>
<context>
    <name>DatafileError</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>Cannot save: %1</source>
        <translation>Speichern nicht möglich: %1</translation>
    </message>
    <message>
        <source>Cannot open: %1</source>
        <translation>Öffnen nicht möglich: %1</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation>Eingabe hinter dem Dateiende</translation>
    </message>
    <message>
        <source>the file ends before its last record is complete</source>
        <translation>die Datei endet, bevor ihr letzter Datensatz vollständig ist</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Typen unverträglich</translation>
    </message>
    <message>
        <source>a count or number is not what the layout expects</source>
        <translation>eine Anzahl oder Zahl entspricht nicht dem, was das Format erwartet</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad/Datei</translation>
    </message>
    <message>
        <source>the path cannot be used as a file</source>
        <translation>der Pfad lässt sich nicht als Datei verwenden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Dateiname oder -nummer ungültig</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>es wurde kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Ein-/Ausgabefehler des Geräts</translation>
    </message>
    <message>
        <source>the device reported an input/output error</source>
        <translation>das Gerät meldete einen Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>es ist nicht genügend Speicher vorhanden</translation>
    </message>
    <message>
        <source>it is %1, not a regular file</source>
        <translation>es ist %1, keine reguläre Datei</translation>
    </message>
    <message>
        <source>a line is longer than any field of a datafile</source>
        <translation>eine Zeile ist länger als jedes Feld einer Datendatei</translation>
    </message>
    <message>
        <source>a text is longer than a datafile field can hold</source>
        <translation>ein Text ist länger, als ein Feld einer Datendatei fassen kann</translation>
    </message>
    <message>
        <source>the file is larger than this computer&apos;s memory can hold</source>
        <translation>die Datei ist größer, als der Speicher dieses Computers fassen kann</translation>
    </message>
    <message>
        <source>%1 expected %2, found %3</source>
        <translation>%1: %2 erwartet, gefunden: %3</translation>
    </message>
    <message>
        <source>more records after %1</source>
        <translation>weitere Datensätze nach %1</translation>
    </message>
    <message>
        <source>location record count</source>
        <translation>Anzahl der Messort-Datensätze</translation>
    </message>
    <message>
        <source>location count</source>
        <translation>Anzahl der Messorte</translation>
    </message>
    <message>
        <source>snapshot count</source>
        <translation>Anzahl der Schnappschüsse</translation>
    </message>
    <message>
        <source>something other than a file</source>
        <translation>etwas anderes als eine Datei</translation>
    </message>
    <message>
        <source>folder count</source>
        <translation>Anzahl der Ordner</translation>
    </message>
    <message>
        <source>interval records</source>
        <translation>Intervall-Datensätze</translation>
    </message>
    <message>
        <source>measurement count</source>
        <translation>Anzahl der Messungen</translation>
    </message>
    <message>
        <source>group count</source>
        <translation>Anzahl der Gruppen</translation>
    </message>
</context>
<context>
    <name>DatafileOutput</name>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the disk it is on is read-only</source>
        <translation>ihr Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the file cannot be made there (%1)</source>
        <translation>die Datei kann dort nicht angelegt werden (%1)</translation>
    </message>
    <message>
        <source>the new file cannot be put in its place (%1)</source>
        <translation>die neue Datei kann nicht an ihre Stelle gesetzt werden (%1)</translation>
    </message>
</context>
<context>
    <name>DatafileRecords</name>
    <message>
        <source>“%1” saved as “%2”</source>
        <translation>„%1“ gespeichert als „%2“</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Save with the nearest letters the file can hold?
Yes: save with the nearest letters. No: do not save.</source>
        <translation>Mit den nächstliegenden Buchstaben speichern, die die Datei aufnehmen kann?
Ja: mit den nächstliegenden Buchstaben speichern. Nein: nicht speichern.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>The datafile %1 cannot hold the character %2 (its character set is Windows-1252).</source>
        <translation>Die Datendatei %1 kann das Zeichen %2 nicht aufnehmen (ihr Zeichensatz ist Windows-1252).</translation>
    </message>
    <message>
        <source>The datafile %1 cannot hold the characters %2 (its character set is Windows-1252).</source>
        <translation>Die Datendatei %1 kann die Zeichen %2 nicht aufnehmen (ihr Zeichensatz ist Windows-1252).</translation>
    </message>
</context>
<context>
    <name>DatafileText</name>
    <message>
        <source>“%1” (saved as “%2”)</source>
        <translation>„%1“ (gespeichert als „%2“)</translation>
    </message>
    <message>
        <source>This character cannot be saved in the datafile: %1.</source>
        <translation>Dieses Zeichen kann nicht in der Datendatei gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>These characters cannot be saved in the datafile: %1.</source>
        <translation>Diese Zeichen können nicht in der Datendatei gespeichert werden: %1.</translation>
    </message>
    <message>
        <source>Use “%1” instead?
Yes: use the nearest letters. No: keep the text as typed (saving will ask again).</source>
        <translation>Stattdessen „%1“ verwenden?
Ja: die nächstliegenden Buchstaben verwenden. Nein: den Text wie eingegeben behalten (beim Speichern wird erneut gefragt).</translation>
    </message>
</context>
<context>
    <name>DownloadCommand</name>
    <message>
        <source>Download the logs of the meter on a serial device, as File, Download does, and save them as a datafile.</source>
        <translation>Die Messungen des Messgeräts an einer seriellen Schnittstelle übertragen, wie Datei &gt; Übertragen es tut, und als Datendatei speichern.</translation>
    </message>
    <message>
        <source>The meter&apos;s serial device.</source>
        <translation>Die serielle Schnittstelle des Messgeräts.</translation>
    </message>
    <message>
        <source>all (default) or the log numbers to read.</source>
        <translation>all (Vorgabe) oder die Nummern der zu lesenden Messungen.</translation>
    </message>
    <message>
        <source>Merge the logs into the first folder of this datafile.</source>
        <translation>Die Messungen in den ersten Ordner dieser Datendatei einfügen.</translation>
    </message>
    <message>
        <source>Clear Combine Logs.</source>
        <translation>Messungen nicht zusammenfassen.</translation>
    </message>
    <message>
        <source>The datafile to write (.cd5 or .cd8).</source>
        <translation>Die zu schreibende Datendatei (.cd5 oder .cd8).</translation>
    </message>
    <message>
        <source>--logs takes all or log numbers from 1 separated by commas, not %1</source>
        <translation>--logs erwartet all oder durch Kommas getrennte Nummern von Messungen ab 1, nicht %1</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>unerwartetes Argument %1</translation>
    </message>
    <message>
        <source>name the meter&apos;s device (--device PATH) and the datafile to write (--out FILE)</source>
        <translation>geben Sie die Schnittstelle des Messgeräts (--device PATH) und die zu schreibende Datendatei (--out FILE) an</translation>
    </message>
    <message>
        <source>the logs of a family-%1 meter cannot be merged into the first folder of %2, a datafile of the other family; nothing written</source>
        <translation>die Messungen eines Messgeräts der Familie %1 lassen sich nicht in den ersten Ordner von %2 einfügen, einer Datendatei der anderen Familie; nichts geschrieben</translation>
    </message>
    <message>
        <source>the logs of a family-B meter make a log datafile: name the output .cd8, not %1; nothing written</source>
        <translation>die Messungen eines Messgeräts der Familie B ergeben eine Datendatei mit Gerätemessungen: geben Sie der Ausgabe die Endung .cd8, nicht %1; nichts geschrieben</translation>
    </message>
    <message>
        <source>the logs of a family-A meter make a measurement datafile: name the output .cd5, not %1; nothing written</source>
        <translation>die Messungen eines Messgeräts der Familie A ergeben eine Datendatei mit Messungen: geben Sie der Ausgabe die Endung .cd5, nicht %1; nichts geschrieben</translation>
    </message>
    <message>
        <source>%1 is not a datafile name (.cd5 for a first-family meter, .cd8 for a second-family one)</source>
        <translation>%1 ist kein Name einer Datendatei (.cd5 für ein Messgerät der ersten Familie, .cd8 für eines der zweiten)</translation>
    </message>
    <message>
        <source>the device path %1 may not contain &apos;:&apos;</source>
        <translation>der Pfad der Schnittstelle %1 darf kein &apos;:&apos; enthalten</translation>
    </message>
    <message>
        <source>%1 holds no folder to merge into</source>
        <translation>%1 enthält keinen Ordner, in den eingefügt werden könnte</translation>
    </message>
    <message>
        <source>Meter on %1: family B, product %2, model %3, serial number %4, firmware version %5</source>
        <translation>Messgerät an %1: Familie B, Produkt %2, Modell %3, Seriennummer %4, Firmware-Version %5</translation>
    </message>
    <message>
        <source>Meter on %1: family A, model %2, serial number %3, firmware version %4</source>
        <translation>Messgerät an %1: Familie A, Modell %2, Seriennummer %3, Firmware-Version %4</translation>
    </message>
    <message>
        <source>nothing written to %1</source>
        <translation>nichts in %1 geschrieben</translation>
    </message>
    <message>
        <source>the logs were not merged</source>
        <translation>die Messungen wurden nicht eingefügt</translation>
    </message>
    <message>
        <source>Saved %1 (%2 groups, %3 measurements) to %4</source>
        <translation>%1 (%2 Gruppen, %3 Messungen) in %4 gespeichert</translation>
    </message>
</context>
<context>
    <name>DumpCommand</name>
    <message>
        <source>Print the folders of a datafile as JSON: --format json in the documented, stable form
(docs/dump-format.md), legacy (the default) with every property under its internal name.</source>
        <translation>Die Ordner einer Datendatei als JSON ausgeben: --format json in der dokumentierten, stabilen Form
(docs/dump-format.md), legacy (die Vorgabe) mit jeder Eigenschaft unter ihrem internen Namen.</translation>
    </message>
    <message>
        <source>json: the stable interchange form; legacy (default): as before.</source>
        <translation>json: die stabile Austauschform; legacy (Vorgabe): wie bisher.</translation>
    </message>
    <message>
        <source>--format takes legacy or json, not %1</source>
        <translation>--format erwartet legacy oder json, nicht %1</translation>
    </message>
    <message>
        <source>name one datafile</source>
        <translation>geben Sie eine Datendatei an</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>the group &quot;%1&quot; has %2 measurements, not %3</source>
        <translation>die Gruppe „%1“ hat %2 Messungen, nicht %3</translation>
    </message>
    <message>
        <source>the group &quot;%1&quot; shows no such tab</source>
        <translation>die Gruppe „%1“ zeigt diese Registerkarte nicht</translation>
    </message>
    <message>
        <source>no group named &quot;%1&quot;</source>
        <translation>keine Gruppe namens „%1“</translation>
    </message>
    <message>
        <source>no group shows that tab</source>
        <translation>keine Gruppe zeigt diese Registerkarte</translation>
    </message>
    <message>
        <source>Print the measurement tables of a datafile as the clipboard copy of the calculator gives them
(tab-separated, CR LF line ends), with the user&apos;s field lists and criteria.</source>
        <translation>Die Messtabellen einer Datendatei so ausgeben, wie die Kopie des Rechners in die Zwischenablage sie liefert
(durch Tabulatoren getrennt, Zeilenenden CR LF), mit den Feldlisten und Kriterien des Benutzers.</translation>
    </message>
    <message>
        <source>all: every field instead of the clipboard&apos;s.</source>
        <translation>all: alle Felder statt jener der Zwischenablage.</translation>
    </message>
    <message>
        <source>The VDV table instead of the exposure table.</source>
        <translation>Die VDV-Tabelle statt der Expositionstabelle.</translation>
    </message>
    <message>
        <source>The tables of the legacy locations.</source>
        <translation>Die Tabellen der Messorte im alten Format.</translation>
    </message>
    <message>
        <source>What Copy gives on that tab of a group&apos;s display.</source>
        <translation>Was Kopieren auf dieser Registerkarte der Anzeige einer Gruppe liefert.</translation>
    </message>
    <message>
        <source>With --tab: only the group of that name.</source>
        <translation>Mit --tab: nur die Gruppe dieses Namens.</translation>
    </message>
    <message>
        <source>With --tab: the measurement selected (from 1).</source>
        <translation>Mit --tab: die ausgewählte Messung (ab 1).</translation>
    </message>
    <message>
        <source>--fields takes all</source>
        <translation>--fields erwartet all</translation>
    </message>
    <message>
        <source>--tab takes calculator, vdv, cumulative, alarms or history-table, not %1</source>
        <translation>--tab erwartet calculator, vdv, cumulative, alarms oder history-table, nicht %1</translation>
    </message>
    <message>
        <source>--row takes a measurement number from 1</source>
        <translation>--row erwartet eine Messungsnummer ab 1</translation>
    </message>
    <message>
        <source>name one datafile</source>
        <translation>geben Sie eine Datendatei an</translation>
    </message>
    <message>
        <source>--group and --row go with --tab</source>
        <translation>--group und --row gehören zu --tab</translation>
    </message>
    <message>
        <source>--tab goes with neither --locations, --vdv nor --fields</source>
        <translation>--tab gehört weder zu --locations noch zu --vdv oder --fields</translation>
    </message>
    <message>
        <source>Numbers are written in the locale of the environment;
--csv-locale LOCALE (de_DE, en_US, C, ...) names another.</source>
        <translation>Zahlen werden im Gebietsschema der Umgebung geschrieben;
--csv-locale GEBIETSSCHEMA (de_DE, en_US, C, ...) nennt ein anderes.</translation>
    </message>
    <message>
        <source>The locale of the numbers&apos; separators instead of the environment&apos;s.</source>
        <translation>Das Gebietsschema der Trennzeichen der Zahlen statt des der Umgebung.</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>All other folders in the file must be grouped in the same way as this folder (%1)</source>
        <translation>Alle anderen Ordner der Datei müssen genauso gruppiert sein wie dieser Ordner (%1)</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Fehler beim Speichern</translation>
    </message>
    <message>
        <source>the name is of no datafile kind; name it %1</source>
        <translation>der Name passt zu keiner Art von Datendatei; geben Sie der Datei die Endung %1</translation>
    </message>
    <message>
        <source>the folders hold both logs and measurements, which no one datafile kind can hold</source>
        <translation>die Ordner enthalten sowohl Gerätemessungen als auch Messungen, was keine Art von Datendatei zugleich aufnehmen kann</translation>
    </message>
    <message>
        <source>a log datafile (.cd8) cannot hold measurements; name it .cd5</source>
        <translation>eine Datendatei mit Gerätemessungen (.cd8) kann keine Messungen aufnehmen; geben Sie ihr die Endung .cd5</translation>
    </message>
    <message>
        <source>only a log datafile (.cd8) can hold logs; name it .cd8</source>
        <translation>nur eine Datendatei mit Gerätemessungen (.cd8) kann Gerätemessungen aufnehmen; geben Sie ihr die Endung .cd8</translation>
    </message>
    <message>
        <source>a legacy location datafile (.cd3) cannot hold all the measurements&apos; fields; name it .cd5</source>
        <translation>eine Datendatei mit Messorten im alten Format (.cd3) kann nicht alle Felder der Messungen aufnehmen; geben Sie ihr die Endung .cd5</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>FirmwareCommand</name>
    <message>
        <source>Identify the meter on a serial device, print its firmware version and whether an update is offered.</source>
        <translation>Das Messgerät an einer seriellen Schnittstelle erkennen, seine Firmware-Version ausgeben und ob eine Aktualisierung angeboten wird.</translation>
    </message>
    <message>
        <source>The meter&apos;s serial device.</source>
        <translation>Die serielle Schnittstelle des Messgeräts.</translation>
    </message>
    <message>
        <source>Carry the offered update out.</source>
        <translation>Die angebotene Aktualisierung ausführen.</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>unerwartetes Argument %1</translation>
    </message>
    <message>
        <source>name the meter&apos;s device (--device PATH)</source>
        <translation>geben Sie die Schnittstelle des Messgeräts an (--device PATH)</translation>
    </message>
    <message>
        <source>Your instrument has firmware version %1</source>
        <translation>Ihr Messgerät hat die Firmware-Version %1</translation>
    </message>
    <message>
        <source>No firmware update is offered for this instrument.</source>
        <translation>Für dieses Messgerät wird keine Firmware-Aktualisierung angeboten.</translation>
    </message>
    <message>
        <source>Downloaded %1%</source>
        <translation>%1 % heruntergeladen</translation>
    </message>
    <message>
        <source>Uploaded %1%</source>
        <translation>%1 % übertragen</translation>
    </message>
    <message>
        <source>Flash Uploading - Please Wait...</source>
        <translation>Flash-Speicher wird beschrieben – bitte warten...</translation>
    </message>
    <message>
        <source>The firmware update did not complete.</source>
        <translation>Die Firmware-Aktualisierung wurde nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>Firmware update complete. Please restart instrument.</source>
        <translation>Firmware-Aktualisierung abgeschlossen. Bitte starten Sie das Messgerät neu.</translation>
    </message>
</context>
<context>
    <name>OutputTarget</name>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Cannot write %1: its symbolic links lead round in a circle.</source>
        <translation>%1 kann nicht geschrieben werden: seine symbolischen Verknüpfungen führen im Kreis.</translation>
    </message>
    <message>
        <source>Cannot write %1: it is %2, not a regular file.</source>
        <translation>%1 kann nicht geschrieben werden: es ist %2, keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
</context>
<context>
    <name>PreferencesStore</name>
    <message>
        <source>Hand Arm Vibration</source>
        <translation>Hand-Arm-Vibration</translation>
    </message>
    <message>
        <source>Whole Body Vibration RMS</source>
        <translation>Ganzkörper-Vibration (RMS)</translation>
    </message>
    <message>
        <source>Whole Body Vibration VDV</source>
        <translation>Ganzkörper-Vibration (VDV)</translation>
    </message>
    <message>
        <source>Custom RMS</source>
        <translation>Benutzerdefiniert (RMS)</translation>
    </message>
    <message>
        <source>Custom VDV</source>
        <translation>Benutzerdefiniert (VDV)</translation>
    </message>
    <message>
        <source>The settings held action and limit values that cannot be used: an action value must be above 0 and below its limit value. These were replaced by their defaults:</source>
        <translation>Die Einstellungen enthielten Auslöse- und Grenzwerte, die sich nicht verwenden lassen: Ein Auslösewert muss über 0 und unter seinem Grenzwert liegen. Diese wurden durch ihre Vorgabewerte ersetzt:</translation>
    </message>
    <message>
        <source>The values can be changed in Settings, on the Criteria tab.</source>
        <translation>Die Werte lassen sich in den Einstellungen auf der Registerkarte „Kriterien“ ändern.</translation>
    </message>
    <message>
        <source>%1: action value %2 %5 and limit value %3 %5, now %4 and %6 %5</source>
        <translation>%1: Auslösewert %2 %5 und Grenzwert %3 %5, jetzt %4 und %6 %5</translation>
    </message>
</context>
<context>
    <name>RegisterCommand</name>
    <message>
        <source>Actions:</source>
        <translation>Aktionen:</translation>
    </message>
    <message>
        <source>Measurements are named by the Id that `measurements` and `unassigned` list. Nothing is deleted: a removed
or reassigned measurement stays in the register, marked, and `history` lists every correction.
CSV starts with a UTF-8 byte-order mark (--no-bom leaves it out); text cells a spreadsheet would take for a
formula start with an apostrophe.</source>
        <translation>Messungen werden mit der Id benannt, die `measurements` und `unassigned` auflisten. Nichts wird gelöscht: eine
entfernte oder neu zugeordnete Messung bleibt markiert im Register, und `history` listet jede Korrektur auf.
CSV beginnt mit einer UTF-8-Bytereihenfolgemarke (--no-bom lässt sie weg); Textzellen, die eine
Tabellenkalkulation für eine Formel halten würde, beginnen mit einem Apostroph.</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 added, %2 already held</source>
        <translation>%1 hinzugefügt, %2 bereits vorhanden</translation>
    </message>
    <message>
        <source>, %1 skipped: no real date</source>
        <translation>, %1 übersprungen: kein echtes Datum</translation>
    </message>
    <message>
        <source>, %1 skipped (not hand-arm or whole-body, deleted, excluded or unreadable)</source>
        <translation>, %1 übersprungen (weder Hand-Arm noch Ganzkörper, gelöscht, ausgeschlossen oder unlesbar)</translation>
    </message>
    <message>
        <source>, %1 under no employee&apos;s name (see: register unassigned)</source>
        <translation>, %1 ohne den Namen eines Beschäftigten (siehe: register unassigned)</translation>
    </message>
    <message>
        <source>, %1 with a name, tool or location cut to %2 characters</source>
        <translation>, %1 mit einem auf %2 Zeichen gekürzten Namen, Werkzeug oder Ort</translation>
    </message>
    <message>
        <source>1 measurement of %1 reassigned from %2 to %3</source>
        <translation>1 Messung aus %1 von %2 zu %3 neu zugeordnet</translation>
    </message>
    <message>
        <source>%1 measurements of %2 reassigned from %3 to %4</source>
        <translation>%1 Messungen aus %2 von %3 zu %4 neu zugeordnet</translation>
    </message>
    <message>
        <source>1 measurement of %1 is held under %2 and now reads %3: run again with --reassign to correct it</source>
        <translation>1 Messung aus %1 ist unter %2 gespeichert und lautet jetzt auf %3: führen Sie den Befehl mit --reassign erneut aus, um sie zu korrigieren</translation>
    </message>
    <message>
        <source>%1 measurements of %2 are held under %3 and now read %4: run again with --reassign to correct them</source>
        <translation>%1 Messungen aus %2 sind unter %3 gespeichert und lauten jetzt auf %4: führen Sie den Befehl mit --reassign erneut aus, um sie zu korrigieren</translation>
    </message>
    <message>
        <source>this build prints no PDF reports (built without the desktop program)</source>
        <translation>dieser Build druckt keine PDF-Berichte (ohne das Desktop-Programm erstellt)</translation>
    </message>
    <message>
        <source>The register: an SQLite file or postgresql://USER@HOST[:PORT]/DBNAME.</source>
        <translation>Das Register: eine SQLite-Datei oder postgresql://USER@HOST[:PORT]/DBNAME.</translation>
    </message>
    <message>
        <source>Print the table as CSV.</source>
        <translation>Die Tabelle als CSV ausgeben.</translation>
    </message>
    <message>
        <source>With --csv: no UTF-8 byte-order mark.</source>
        <translation>Mit --csv: ohne UTF-8-Bytereihenfolgemarke.</translation>
    </message>
    <message>
        <source>Print the table as a PDF report.</source>
        <translation>Die Tabelle als PDF-Bericht drucken.</translation>
    </message>
    <message>
        <source>With export: the workbook to write.</source>
        <translation>Mit export: die zu schreibende Arbeitsmappe.</translation>
    </message>
    <message>
        <source>Days above the action value that call for surveillance.</source>
        <translation>Tage über dem Auslösewert, ab denen arbeitsmedizinische Vorsorge angezeigt ist.</translation>
    </message>
    <message>
        <source>The day the surveillance&apos;s twelve months end.</source>
        <translation>Der Tag, an dem die zwölf Monate der Vorsorge enden.</translation>
    </message>
    <message>
        <source>Only the hand-arm days or measurements.</source>
        <translation>Nur die Hand-Arm-Tage oder -Messungen.</translation>
    </message>
    <message>
        <source>Only the whole-body days or measurements.</source>
        <translation>Nur die Ganzkörper-Tage oder -Messungen.</translation>
    </message>
    <message>
        <source>With add: apply the corrections a corrected datafile shows.</source>
        <translation>Mit add: die Korrekturen übernehmen, die eine korrigierte Datendatei zeigt.</translation>
    </message>
    <message>
        <source>With measurements: list the removed and reassigned ones too.</source>
        <translation>Mit measurements: auch die entfernten und neu zugeordneten Messungen auflisten.</translation>
    </message>
    <message>
        <source>With reassign: the employee to reassign to.</source>
        <translation>Mit reassign: wem die Messungen neu zugeordnet werden.</translation>
    </message>
    <message>
        <source>Why a correction is made (every correction needs one).</source>
        <translation>Warum korrigiert wird (jede Korrektur braucht einen Grund).</translation>
    </message>
    <message>
        <source>--min-days takes a whole number of at least 1</source>
        <translation>--min-days erwartet eine ganze Zahl ab 1</translation>
    </message>
    <message>
        <source>--as-of takes a date YYYY-MM-DD</source>
        <translation>--as-of erwartet ein Datum im Format YYYY-MM-DD</translation>
    </message>
    <message>
        <source>name an action (add, employees, employee, ...)</source>
        <translation>geben Sie eine Aktion an (add, employees, employee, ...)</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>unbekannte Aktion %1</translation>
    </message>
    <message>
        <source>wrong number of arguments for %1</source>
        <translation>falsche Anzahl von Argumenten für %1</translation>
    </message>
    <message>
        <source>export needs --xlsx OUT</source>
        <translation>export braucht --xlsx OUT</translation>
    </message>
    <message>
        <source>--pdf goes with employees, employee, tools or surveillance, not with --csv</source>
        <translation>--pdf gehört zu employees, employee, tools oder surveillance, nicht zu --csv</translation>
    </message>
    <message>
        <source>--to goes with reassign, and reassign needs it</source>
        <translation>--to gehört zu reassign, und reassign braucht es</translation>
    </message>
    <message>
        <source>--reason goes with the corrections, and every correction needs it</source>
        <translation>--reason gehört zu den Korrekturen, und jede Korrektur braucht es</translation>
    </message>
    <message>
        <source>--reassign goes with add</source>
        <translation>--reassign gehört zu add</translation>
    </message>
    <message>
        <source>--no-bom goes with --csv</source>
        <translation>--no-bom gehört zu --csv</translation>
    </message>
    <message>
        <source>%1 is no measurement Id (the numbers `register measurements NAME` lists)</source>
        <translation>%1 ist keine Id einer Messung (die Nummern, die `register measurements NAME` auflistet)</translation>
    </message>
    <message>
        <source>a correction needs a reason (--reason TEXT)</source>
        <translation>eine Korrektur braucht einen Grund (--reason TEXT)</translation>
    </message>
    <message>
        <source>--db holds a password, which every user of this computer can read in the list of processes and the shell keeps in its history. Leave it out (%1) and put it in ~/.pgpass (HOST:PORT:DBNAME:USER:PASSWORD, mode 0600), or in the environment variable PGPASSWORD for one command, or give it when the Register page of the desktop program asks for it.</source>
        <translation>--db enthält ein Passwort, das jeder Benutzer dieses Computers in der Prozessliste lesen kann und das die Shell in ihrem Verlauf speichert. Lassen Sie es weg (%1) und legen Sie es in ~/.pgpass ab (HOST:PORT:DBNAME:USER:PASSWORD, Modus 0600), für einen einzelnen Befehl in der Umgebungsvariablen PGPASSWORD, oder geben Sie es ein, wenn die Registerseite des Desktop-Programms danach fragt.</translation>
    </message>
    <message>
        <source>there is no register %1 (`tremora-cli register --db FILE add DATAFILE...` makes one)</source>
        <translation>es gibt kein Register %1 (`tremora-cli register --db FILE add DATAFILE...` legt eines an)</translation>
    </message>
    <message>
        <source>1 measurement removed</source>
        <translation>1 Messung entfernt</translation>
    </message>
    <message>
        <source>%1 measurements removed</source>
        <translation>%1 Messungen entfernt</translation>
    </message>
    <message>
        <source>1 measurement reassigned</source>
        <translation>1 Messung neu zugeordnet</translation>
    </message>
    <message>
        <source>%1 measurements reassigned</source>
        <translation>%1 Messungen neu zugeordnet</translation>
    </message>
    <message>
        <source>1 measurement moved</source>
        <translation>1 Messung verschoben</translation>
    </message>
    <message>
        <source>%1 measurements moved</source>
        <translation>%1 Messungen verschoben</translation>
    </message>
    <message>
        <source>no employee %1 in the register %2</source>
        <translation>im Register %2 ist kein Beschäftigter %1 eingetragen</translation>
    </message>
    <message>
        <source>Whole-body days</source>
        <translation>Ganzkörper-Tage</translation>
    </message>
    <message>
        <source>Hand-arm days</source>
        <translation>Hand-Arm-Tage</translation>
    </message>
    <message>
        <source>%1 has no whole-body days in the register</source>
        <translation>%1 hat im Register keine Ganzkörper-Tage</translation>
    </message>
    <message>
        <source>%1 has no hand-arm days in the register</source>
        <translation>%1 hat im Register keine Hand-Arm-Tage</translation>
    </message>
    <message>
        <source>Numbers are written with &quot;.&quot; between fields of &quot;,&quot;; --csv-locale LOCALE
(de_DE, fr_FR, ...) writes them with that locale&apos;s decimal separator, and &quot;;&quot; between fields where it is &quot;,&quot;.</source>
        <translation>Zahlen werden mit &quot;.&quot; in durch &quot;,&quot; getrennten Feldern geschrieben; --csv-locale GEBIETSSCHEMA
(de_DE, fr_FR, ...) schreibt sie mit dessen Dezimaltrennzeichen und &quot;;&quot; zwischen den Feldern, wo dieses &quot;,&quot; ist.</translation>
    </message>
    <message>
        <source>With --csv: numbers with the decimal separator of LOCALE (de_DE, fr_FR, ...).</source>
        <translation>Mit --csv: Zahlen mit dem Dezimaltrennzeichen von GEBIETSSCHEMA (de_DE, fr_FR, ...).</translation>
    </message>
    <message>
        <source>--csv-locale goes with --csv</source>
        <translation>--csv-locale gehört zu --csv</translation>
    </message>
    <message>
        <source>nothing was added</source>
        <translation>es wurde nichts aufgenommen</translation>
    </message>
</context>
<context>
    <name>RegisterTables</name>
    <message>
        <source>Employee</source>
        <translation>Beschäftigte(r)</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>Days above EAV</source>
        <translation>Tage über Auslösewert</translation>
    </message>
    <message>
        <source>Days above ELV</source>
        <translation>Tage über Grenzwert</translation>
    </message>
    <message>
        <source>Highest points</source>
        <translation>Höchste Punktzahl</translation>
    </message>
    <message>
        <source>Last day</source>
        <translation>Letzter Tag</translation>
    </message>
    <message>
        <source>Hours of use</source>
        <translation>Einsatzstunden</translation>
    </message>
    <message>
        <source>Days above VDV EAV</source>
        <translation>Tage über VDV-Auslösewert</translation>
    </message>
    <message>
        <source>Days above VDV ELV</source>
        <translation>Tage über VDV-Grenzwert</translation>
    </message>
    <message>
        <source>Latest points</source>
        <translation>Letzte Punktzahl</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Messungen</translation>
    </message>
    <message>
        <source>A(8)</source>
        <translation>A(8)</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>VDV</source>
        <translation>VDV</translation>
    </message>
    <message>
        <source>Last day above EAV</source>
        <translation>Letzter Tag über Auslösewert</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Werkzeug</translation>
    </message>
    <message>
        <source>Median (m/s²)</source>
        <translation>Median (m/s²)</translation>
    </message>
    <message>
        <source>Highest (m/s²)</source>
        <translation>Höchstwert (m/s²)</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Magnitude (m/s²)</source>
        <translation>Schwingungswert (m/s²)</translation>
    </message>
    <message>
        <source>Exposure (h)</source>
        <translation>Expositionsdauer (h)</translation>
    </message>
    <message>
        <source>A(8) (m/s²)</source>
        <translation>A(8) (m/s²)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Added (UTC)</source>
        <translation>Hinzugefügt (UTC)</translation>
    </message>
    <message>
        <source>Added by</source>
        <translation>Hinzugefügt von</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Entfernt</translation>
    </message>
    <message>
        <source>When (UTC)</source>
        <translation>Zeitpunkt (UTC)</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Alter Wert</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Neuer Wert</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Whole-body</source>
        <translation>Ganzkörper</translation>
    </message>
    <message>
        <source>Hand-arm</source>
        <translation>Hand-Arm</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>Print a report of a datafile&apos;s group, every group, a location or snapshots into a PDF,
as the desktop program&apos;s Export as PDF does.</source>
        <translation>Einen Bericht über eine Gruppe einer Datendatei, alle Gruppen, einen Messort oder Schnappschüsse als PDF drucken,
wie es Als PDF exportieren im Desktop-Programm tut.</translation>
    </message>
    <message>
        <source>The PDF file to write; - for standard output.</source>
        <translation>Die zu schreibende PDF-Datei; - für die Standardausgabe.</translation>
    </message>
    <message>
        <source>The measurement display of that group.</source>
        <translation>Die Messungsanzeige dieser Gruppe.</translation>
    </message>
    <message>
        <source>With --group: the tab (default calculator).</source>
        <translation>Mit --group: die Registerkarte (Vorgabe calculator).</translation>
    </message>
    <message>
        <source>With --group: the measurement selected (from 1).</source>
        <translation>Mit --group: die ausgewählte Messung (ab 1).</translation>
    </message>
    <message>
        <source>The calculator of every group.</source>
        <translation>Der Rechner jeder Gruppe.</translation>
    </message>
    <message>
        <source>A legacy location&apos;s table.</source>
        <translation>Die Tabelle eines Messorts im alten Format.</translation>
    </message>
    <message>
        <source>With --location: its chart instead.</source>
        <translation>Mit --location: stattdessen sein Diagramm.</translation>
    </message>
    <message>
        <source>An octave snapshot.</source>
        <translation>Ein Oktav-Schnappschuss.</translation>
    </message>
    <message>
        <source>Two snapshots compared, SECOND against FIRST.</source>
        <translation>Zwei Schnappschüsse im Vergleich, SECOND gegen FIRST.</translation>
    </message>
    <message>
        <source>--compare takes two snapshot names</source>
        <translation>--compare erwartet die Namen zweier Schnappschüsse</translation>
    </message>
    <message>
        <source>--tab takes %1, not %2</source>
        <translation>--tab erwartet %1, nicht %2</translation>
    </message>
    <message>
        <source>--row takes a measurement number from 1</source>
        <translation>--row erwartet eine Messungsnummer ab 1</translation>
    </message>
    <message>
        <source>name one datafile</source>
        <translation>geben Sie eine Datendatei an</translation>
    </message>
    <message>
        <source>name the PDF to write (--out REPORT.pdf, or - for standard output)</source>
        <translation>geben Sie die zu schreibende PDF-Datei an (--out REPORT.pdf oder - für die Standardausgabe)</translation>
    </message>
    <message>
        <source>choose one of --group, --all-groups, --location, --snapshot and --compare</source>
        <translation>wählen Sie eine der Optionen --group, --all-groups, --location, --snapshot und --compare</translation>
    </message>
    <message>
        <source>--tab and --row go with --group</source>
        <translation>--tab und --row gehören zu --group</translation>
    </message>
    <message>
        <source>--chart goes with --location</source>
        <translation>--chart gehört zu --location</translation>
    </message>
    <message>
        <source>%1 has no groups</source>
        <translation>%1 enthält keine Gruppen</translation>
    </message>
    <message>
        <source>no group named %1 in %2</source>
        <translation>keine Gruppe namens %1 in %2</translation>
    </message>
    <message>
        <source>the group %1 has no measurements</source>
        <translation>die Gruppe %1 enthält keine Messungen</translation>
    </message>
    <message>
        <source>the group %1 has %2 measurements, not %3</source>
        <translation>die Gruppe %1 hat %2 Messungen, nicht %3</translation>
    </message>
    <message>
        <source>the group %1 has no %2 tab</source>
        <translation>die Gruppe %1 hat keine Registerkarte %2</translation>
    </message>
    <message>
        <source>no location named &quot;%1&quot; in %2</source>
        <translation>kein Messort namens „%1“ in %2</translation>
    </message>
    <message>
        <source>no snapshot named &quot;%1&quot; in %2</source>
        <translation>kein Schnappschuss namens „%1“ in %2</translation>
    </message>
    <message>
        <source>Vibration measurement report</source>
        <translation>Bericht über Vibrationsmessungen</translation>
    </message>
</context>
<context>
    <name>ResaveCommand</name>
    <message>
        <source>Open the datafile IN and write its folders to OUT, in the layout OUT&apos;s name calls for
(.cd5, .cd3 or .cd8).</source>
        <translation>Die Datendatei IN öffnen und ihre Ordner nach OUT schreiben, im Format, das der Name von OUT verlangt
(.cd5, .cd3 oder .cd8).</translation>
    </message>
    <message>
        <source>name the datafile to read and the file to write</source>
        <translation>geben Sie die zu lesende Datendatei und die zu schreibende Datei an</translation>
    </message>
    <message>
        <source>%1 holds no folders; nothing written</source>
        <translation>%1 enthält keine Ordner; nichts geschrieben</translation>
    </message>
</context>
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
<context>
    <name>frmHelp</name>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Open one of the datafiles opened last</source>
        <translation>Eine der zuletzt geöffneten Datendateien öffnen</translation>
    </message>
    <message>
        <source>Add the measurements of the folder shown to the exposure register</source>
        <translation>Die Messungen des angezeigten Ordners in das Expositionsregister aufnehmen</translation>
    </message>
    <message>
        <source>Group the folder&apos;s measurements another way</source>
        <translation>Die Messungen des Ordners anders gruppieren</translation>
    </message>
    <message>
        <source>Group the folder&apos;s measurements by %1</source>
        <translation>Die Messungen des Ordners nach %1 gruppieren</translation>
    </message>
    <message>
        <source>The measurement&apos;s employee, tool, location and record</source>
        <translation>Beschäftigte(r), Werkzeug, Ort und Aufzeichnung der Messung</translation>
    </message>
    <message>
        <source>Show the exposure register&apos;s employees, days and surveillance</source>
        <translation>Beschäftigte, Tage und Vorsorge des Expositionsregisters anzeigen</translation>
    </message>
    <message>
        <source>group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>groups</source>
        <translation>Gruppen</translation>
    </message>
    <message>
        <source>measurement</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>measurements</source>
        <translation>Messungen</translation>
    </message>
    <message>
        <source>Folder %1: %2</source>
        <translation>Ordner %1: %2</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>Location %1</source>
        <translation>Messort %1</translation>
    </message>
    <message>
        <source>Octave snapshot %1</source>
        <translation>Oktav-Schnappschuss %1</translation>
    </message>
</context>
</TS>

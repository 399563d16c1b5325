<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Cli</name>
    <message>
        <source>Print this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Print the program&apos;s name and version and exit.</source>
        <translation>Afficher le nom et la version du programme et quitter.</translation>
    </message>
    <message>
        <source>usage: tremora-cli %1 %2</source>
        <translation>usage : tremora-cli %1 %2</translation>
    </message>
    <message>
        <source>Run &apos;tremora-cli %1 --help&apos; for the options.</source>
        <translation>Lancez « tremora-cli %1 --help » pour voir les options.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>%1 is not a datafile: name a measurement (.cd5), legacy survey (.cd3) or log (.cd8) datafile</source>
        <translation>%1 n&apos;est pas un fichier de données : indiquez un fichier de mesures (.cd5), de points de mesure à l&apos;ancien format (.cd3) ou de mesures de l&apos;appareil (.cd8)</translation>
    </message>
    <message>
        <source>usage: tremora-cli COMMAND ARGUMENTS</source>
        <translation>usage : tremora-cli COMMANDE ARGUMENTS</translation>
    </message>
    <message>
        <source>Every command takes --help (its own options) and --version.</source>
        <translation>Chaque commande accepte --help (ses propres options) et --version.</translation>
    </message>
    <message>
        <source>name a command</source>
        <translation>indiquez une commande</translation>
    </message>
    <message>
        <source>unknown command %1 (the commands are listed below)</source>
        <translation>commande inconnue %1 (les commandes sont listées ci-dessous)</translation>
    </message>
    <message>
        <source>--csv-locale takes a locale name such as de_DE or en_US, not %1</source>
        <translation>--csv-locale attend un nom de paramètres régionaux comme de_DE ou en_US, et non %1</translation>
    </message>
</context>
<context>
    <name>DatafileError</name>
    <message>
        <source>line %1: %2</source>
        <translation>ligne %1 : %2</translation>
    </message>
    <message>
        <source>Cannot save: %1</source>
        <translation>Impossible d&apos;enregistrer : %1</translation>
    </message>
    <message>
        <source>Cannot open: %1</source>
        <translation>Impossible d&apos;ouvrir : %1</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>un périphérique en mode caractère</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>un périphérique en mode bloc</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>une FIFO</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>pas un fichier</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>Input past end of file</source>
        <translation>Lecture au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>the file ends before its last record is complete</source>
        <translation>le fichier se termine avant que son dernier enregistrement soit complet</translation>
    </message>
    <message>
        <source>Type mismatch</source>
        <translation>Type incompatible</translation>
    </message>
    <message>
        <source>a count or number is not what the layout expects</source>
        <translation>un nombre ou une valeur ne correspond pas à ce qu&apos;attend le format</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Erreur d&apos;accès au chemin ou au fichier</translation>
    </message>
    <message>
        <source>the path cannot be used as a file</source>
        <translation>le chemin ne peut pas servir de fichier</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <translation>Nom ou numéro de fichier incorrect</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>aucun nom de fichier n&apos;a été donné</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <translation>Erreur d&apos;entrée/sortie du périphérique</translation>
    </message>
    <message>
        <source>the device reported an input/output error</source>
        <translation>le périphérique a signalé une erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>la mémoire est insuffisante</translation>
    </message>
    <message>
        <source>it is %1, not a regular file</source>
        <translation>c&apos;est %1, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>a line is longer than any field of a datafile</source>
        <translation>une ligne est plus longue que tout champ d&apos;un fichier de données</translation>
    </message>
    <message>
        <source>a text is longer than a datafile field can hold</source>
        <translation>un texte est plus long que ce que peut contenir un champ de fichier de données</translation>
    </message>
    <message>
        <source>the file is larger than this computer&apos;s memory can hold</source>
        <translation>le fichier est plus grand que ce que peut contenir la mémoire de cet ordinateur</translation>
    </message>
    <message>
        <source>%1 expected %2, found %3</source>
        <translation>%1 : attendu %2, trouvé %3</translation>
    </message>
    <message>
        <source>more records after %1</source>
        <translation>d&apos;autres enregistrements après %1</translation>
    </message>
    <message>
        <source>location record count</source>
        <translation>nombre d&apos;enregistrements du point de mesure</translation>
    </message>
    <message>
        <source>location count</source>
        <translation>nombre de points de mesure</translation>
    </message>
    <message>
        <source>snapshot count</source>
        <translation>nombre d&apos;instantanés</translation>
    </message>
    <message>
        <source>something other than a file</source>
        <translation>autre chose qu&apos;un fichier</translation>
    </message>
    <message>
        <source>folder count</source>
        <translation>nombre de dossiers</translation>
    </message>
    <message>
        <source>interval records</source>
        <translation>enregistrements d&apos;intervalle</translation>
    </message>
    <message>
        <source>measurement count</source>
        <translation>nombre de mesures</translation>
    </message>
    <message>
        <source>group count</source>
        <translation>nombre de groupes</translation>
    </message>
</context>
<context>
    <name>DatafileOutput</name>
    <message>
        <source>the file is read-only</source>
        <translation>le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>the disk it is on is read-only</source>
        <translation>le disque où il se trouve est en lecture seule</translation>
    </message>
    <message>
        <source>the file cannot be made there (%1)</source>
        <translation>le fichier ne peut pas être créé à cet endroit (%1)</translation>
    </message>
    <message>
        <source>the new file cannot be put in its place (%1)</source>
        <translation>le nouveau fichier ne peut pas prendre sa place (%1)</translation>
    </message>
</context>
<context>
    <name>DatafileRecords</name>
    <message>
        <source>“%1” saved as “%2”</source>
        <translation>« %1 » enregistré sous la forme « %2 »</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>Save with the nearest letters the file can hold?
Yes: save with the nearest letters. No: do not save.</source>
        <translation>Enregistrer avec les lettres les plus proches que le fichier peut contenir ?
Oui : enregistrer avec les lettres les plus proches. Non : ne pas enregistrer.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>« %1 »</translation>
    </message>
    <message>
        <source>The datafile %1 cannot hold the character %2 (its character set is Windows-1252).</source>
        <translation>Le fichier de données %1 ne peut pas contenir le caractère %2 (son jeu de caractères est Windows-1252).</translation>
    </message>
    <message>
        <source>The datafile %1 cannot hold the characters %2 (its character set is Windows-1252).</source>
        <translation>Le fichier de données %1 ne peut pas contenir les caractères %2 (son jeu de caractères est Windows-1252).</translation>
    </message>
</context>
<context>
    <name>DatafileText</name>
    <message>
        <source>“%1” (saved as “%2”)</source>
        <translation>« %1 » (enregistré sous la forme « %2 »)</translation>
    </message>
    <message>
        <source>This character cannot be saved in the datafile: %1.</source>
        <translation>Ce caractère ne peut pas être enregistré dans le fichier de données : %1.</translation>
    </message>
    <message>
        <source>These characters cannot be saved in the datafile: %1.</source>
        <translation>Ces caractères ne peuvent pas être enregistrés dans le fichier de données : %1.</translation>
    </message>
    <message>
        <source>Use “%1” instead?
Yes: use the nearest letters. No: keep the text as typed (saving will ask again).</source>
        <translation>Utiliser « %1 » à la place ?
Oui : utiliser les lettres les plus proches. Non : garder le texte tel qu&apos;il a été saisi (l&apos;enregistrement posera de nouveau la question).</translation>
    </message>
</context>
<context>
    <name>DownloadCommand</name>
    <message>
        <source>Download the logs of the meter on a serial device, as File, Download does, and save them as a datafile.</source>
        <translation>Télécharger les mesures de l&apos;appareil de mesure raccordé à un port série, comme Fichier &gt; Télécharger, et les enregistrer dans un fichier de données.</translation>
    </message>
    <message>
        <source>The meter&apos;s serial device.</source>
        <translation>Le port série de l&apos;appareil de mesure.</translation>
    </message>
    <message>
        <source>all (default) or the log numbers to read.</source>
        <translation>all (par défaut) ou les numéros des mesures à lire.</translation>
    </message>
    <message>
        <source>Merge the logs into the first folder of this datafile.</source>
        <translation>Fusionner les mesures dans le premier dossier de ce fichier de données.</translation>
    </message>
    <message>
        <source>Clear Combine Logs.</source>
        <translation>Ne pas combiner les mesures.</translation>
    </message>
    <message>
        <source>The datafile to write (.cd5 or .cd8).</source>
        <translation>Le fichier de données à écrire (.cd5 ou .cd8).</translation>
    </message>
    <message>
        <source>--logs takes all or log numbers from 1 separated by commas, not %1</source>
        <translation>--logs attend all ou des numéros de mesure à partir de 1 séparés par des virgules, pas %1</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>argument inattendu %1</translation>
    </message>
    <message>
        <source>name the meter&apos;s device (--device PATH) and the datafile to write (--out FILE)</source>
        <translation>indiquez le port de l&apos;appareil de mesure (--device PATH) et le fichier de données à écrire (--out FILE)</translation>
    </message>
    <message>
        <source>the logs of a family-%1 meter cannot be merged into the first folder of %2, a datafile of the other family; nothing written</source>
        <translation>les mesures d&apos;un appareil de la famille %1 ne peuvent pas être fusionnées dans le premier dossier de %2, un fichier de données de l&apos;autre famille ; rien n&apos;a été écrit</translation>
    </message>
    <message>
        <source>the logs of a family-B meter make a log datafile: name the output .cd8, not %1; nothing written</source>
        <translation>les mesures d&apos;un appareil de la famille B forment un fichier de mesures de l&apos;appareil : donnez à la sortie l&apos;extension .cd8, pas %1 ; rien n&apos;a été écrit</translation>
    </message>
    <message>
        <source>the logs of a family-A meter make a measurement datafile: name the output .cd5, not %1; nothing written</source>
        <translation>les mesures d&apos;un appareil de la famille A forment un fichier de mesures : donnez à la sortie l&apos;extension .cd5, pas %1 ; rien n&apos;a été écrit</translation>
    </message>
    <message>
        <source>%1 is not a datafile name (.cd5 for a first-family meter, .cd8 for a second-family one)</source>
        <translation>%1 n&apos;est pas un nom de fichier de données (.cd5 pour un appareil de la première famille, .cd8 pour un de la seconde)</translation>
    </message>
    <message>
        <source>the device path %1 may not contain &apos;:&apos;</source>
        <translation>le chemin du port %1 ne peut pas contenir « : »</translation>
    </message>
    <message>
        <source>%1 holds no folder to merge into</source>
        <translation>%1 ne contient aucun dossier où fusionner</translation>
    </message>
    <message>
        <source>Meter on %1: family B, product %2, model %3, serial number %4, firmware version %5</source>
        <translation>Appareil de mesure sur %1 : famille B, produit %2, modèle %3, numéro de série %4, version du micrologiciel %5</translation>
    </message>
    <message>
        <source>Meter on %1: family A, model %2, serial number %3, firmware version %4</source>
        <translation>Appareil de mesure sur %1 : famille A, modèle %2, numéro de série %3, version du micrologiciel %4</translation>
    </message>
    <message>
        <source>nothing written to %1</source>
        <translation>rien n&apos;a été écrit dans %1</translation>
    </message>
    <message>
        <source>the logs were not merged</source>
        <translation>les mesures n&apos;ont pas été fusionnées</translation>
    </message>
    <message>
        <source>Saved %1 (%2 groups, %3 measurements) to %4</source>
        <translation>Dossier %1 (%2 groupes, %3 mesures) enregistré dans %4</translation>
    </message>
</context>
<context>
    <name>DumpCommand</name>
    <message>
        <source>Print the folders of a datafile as JSON: --format json in the documented, stable form
(docs/dump-format.md), legacy (the default) with every property under its internal name.</source>
        <translation>Afficher les dossiers d&apos;un fichier de données en JSON : --format json sous la forme documentée et stable
(docs/dump-format.md), legacy (par défaut) avec chaque propriété sous son nom interne.</translation>
    </message>
    <message>
        <source>json: the stable interchange form; legacy (default): as before.</source>
        <translation>json : la forme d&apos;échange stable ; legacy (par défaut) : comme auparavant.</translation>
    </message>
    <message>
        <source>--format takes legacy or json, not %1</source>
        <translation>--format attend legacy ou json, pas %1</translation>
    </message>
    <message>
        <source>name one datafile</source>
        <translation>indiquez un fichier de données</translation>
    </message>
</context>
<context>
    <name>ExportCommand</name>
    <message>
        <source>the group &quot;%1&quot; has %2 measurements, not %3</source>
        <translation>le groupe « %1 » compte %2 mesures, pas %3</translation>
    </message>
    <message>
        <source>the group &quot;%1&quot; shows no such tab</source>
        <translation>le groupe « %1 » n&apos;affiche pas cet onglet</translation>
    </message>
    <message>
        <source>no group named &quot;%1&quot;</source>
        <translation>aucun groupe nommé « %1 »</translation>
    </message>
    <message>
        <source>no group shows that tab</source>
        <translation>aucun groupe n&apos;affiche cet onglet</translation>
    </message>
    <message>
        <source>Print the measurement tables of a datafile as the clipboard copy of the calculator gives them
(tab-separated, CR LF line ends), with the user&apos;s field lists and criteria.</source>
        <translation>Afficher les tableaux de mesures d&apos;un fichier de données tels que les donne la copie du calculateur dans le presse-papiers
(séparés par des tabulations, fins de ligne CR LF), avec les listes de champs et les critères de l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>all: every field instead of the clipboard&apos;s.</source>
        <translation>all : tous les champs au lieu de ceux du presse-papiers.</translation>
    </message>
    <message>
        <source>The VDV table instead of the exposure table.</source>
        <translation>Le tableau VDV au lieu du tableau d&apos;exposition.</translation>
    </message>
    <message>
        <source>The tables of the legacy locations.</source>
        <translation>Les tableaux des points de mesure à l&apos;ancien format.</translation>
    </message>
    <message>
        <source>What Copy gives on that tab of a group&apos;s display.</source>
        <translation>Ce que donne Copier sur cet onglet de l&apos;affichage d&apos;un groupe.</translation>
    </message>
    <message>
        <source>With --tab: only the group of that name.</source>
        <translation>Avec --tab : seulement le groupe de ce nom.</translation>
    </message>
    <message>
        <source>With --tab: the measurement selected (from 1).</source>
        <translation>Avec --tab : la mesure sélectionnée (à partir de 1).</translation>
    </message>
    <message>
        <source>--fields takes all</source>
        <translation>--fields attend all</translation>
    </message>
    <message>
        <source>--tab takes calculator, vdv, cumulative, alarms or history-table, not %1</source>
        <translation>--tab attend calculator, vdv, cumulative, alarms ou history-table, pas %1</translation>
    </message>
    <message>
        <source>--row takes a measurement number from 1</source>
        <translation>--row attend un numéro de mesure à partir de 1</translation>
    </message>
    <message>
        <source>name one datafile</source>
        <translation>indiquez un fichier de données</translation>
    </message>
    <message>
        <source>--group and --row go with --tab</source>
        <translation>--group et --row s&apos;emploient avec --tab</translation>
    </message>
    <message>
        <source>--tab goes with neither --locations, --vdv nor --fields</source>
        <translation>--tab ne s&apos;emploie ni avec --locations, ni avec --vdv, ni avec --fields</translation>
    </message>
    <message>
        <source>Numbers are written in the locale of the environment;
--csv-locale LOCALE (de_DE, en_US, C, ...) names another.</source>
        <translation>Les nombres sont écrits selon les paramètres régionaux de l&apos;environnement ;
--csv-locale LOCALE (de_DE, en_US, C, ...) en désigne d&apos;autres.</translation>
    </message>
    <message>
        <source>The locale of the numbers&apos; separators instead of the environment&apos;s.</source>
        <translation>Les paramètres régionaux des séparateurs des nombres au lieu de ceux de l&apos;environnement.</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>All other folders in the file must be grouped in the same way as this folder (%1)</source>
        <translation>Tous les autres dossiers du fichier doivent être regroupés de la même façon que ce dossier (%1)</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Erreur d&apos;enregistrement</translation>
    </message>
    <message>
        <source>the name is of no datafile kind; name it %1</source>
        <translation>le nom ne correspond à aucun type de fichier de données ; donnez-lui l&apos;extension %1</translation>
    </message>
    <message>
        <source>the folders hold both logs and measurements, which no one datafile kind can hold</source>
        <translation>les dossiers contiennent à la fois des mesures de l&apos;appareil et des mesures, qu&apos;aucun type de fichier de données ne peut contenir ensemble</translation>
    </message>
    <message>
        <source>a log datafile (.cd8) cannot hold measurements; name it .cd5</source>
        <translation>un fichier de mesures de l&apos;appareil (.cd8) ne peut pas contenir de mesures ; donnez-lui l&apos;extension .cd5</translation>
    </message>
    <message>
        <source>only a log datafile (.cd8) can hold logs; name it .cd8</source>
        <translation>seul un fichier de mesures de l&apos;appareil (.cd8) peut contenir des mesures de l&apos;appareil ; donnez-lui l&apos;extension .cd8</translation>
    </message>
    <message>
        <source>a legacy location datafile (.cd3) cannot hold all the measurements&apos; fields; name it .cd5</source>
        <translation>un fichier de points de mesure à l&apos;ancien format (.cd3) ne peut pas contenir tous les champs des mesures ; donnez-lui l&apos;extension .cd5</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1 : %2</translation>
    </message>
</context>
<context>
    <name>FirmwareCommand</name>
    <message>
        <source>Identify the meter on a serial device, print its firmware version and whether an update is offered.</source>
        <translation>Identifier l&apos;appareil de mesure raccordé à un port série, afficher la version de son micrologiciel et indiquer si une mise à jour est proposée.</translation>
    </message>
    <message>
        <source>The meter&apos;s serial device.</source>
        <translation>Le port série de l&apos;appareil de mesure.</translation>
    </message>
    <message>
        <source>Carry the offered update out.</source>
        <translation>Effectuer la mise à jour proposée.</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>argument inattendu %1</translation>
    </message>
    <message>
        <source>name the meter&apos;s device (--device PATH)</source>
        <translation>indiquez le port de l&apos;appareil de mesure (--device PATH)</translation>
    </message>
    <message>
        <source>Your instrument has firmware version %1</source>
        <translation>Votre appareil de mesure a la version %1 du micrologiciel</translation>
    </message>
    <message>
        <source>No firmware update is offered for this instrument.</source>
        <translation>Aucune mise à jour du micrologiciel n&apos;est proposée pour cet appareil de mesure.</translation>
    </message>
    <message>
        <source>Downloaded %1%</source>
        <translation>%1 % téléchargés</translation>
    </message>
    <message>
        <source>Uploaded %1%</source>
        <translation>%1 % transférés</translation>
    </message>
    <message>
        <source>Flash Uploading - Please Wait...</source>
        <translation>Écriture de la mémoire flash – veuillez patienter...</translation>
    </message>
    <message>
        <source>The firmware update did not complete.</source>
        <translation>La mise à jour du micrologiciel n&apos;a pas abouti.</translation>
    </message>
    <message>
        <source>Firmware update complete. Please restart instrument.</source>
        <translation>Mise à jour du micrologiciel terminée. Veuillez redémarrer l&apos;appareil de mesure.</translation>
    </message>
</context>
<context>
    <name>OutputTarget</name>
    <message>
        <source>No file name was given.</source>
        <translation>Aucun nom de fichier n&apos;a été donné.</translation>
    </message>
    <message>
        <source>Cannot write %1: its symbolic links lead round in a circle.</source>
        <translation>Impossible d&apos;écrire %1 : ses liens symboliques tournent en rond.</translation>
    </message>
    <message>
        <source>Cannot write %1: it is %2, not a regular file.</source>
        <translation>Impossible d&apos;écrire %1 : c&apos;est %2, pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>PreferencesStore</name>
    <message>
        <source>Hand Arm Vibration</source>
        <translation>Vibrations transmises au système main-bras</translation>
    </message>
    <message>
        <source>Whole Body Vibration RMS</source>
        <translation>Vibrations transmises à l&apos;ensemble du corps (RMS)</translation>
    </message>
    <message>
        <source>Whole Body Vibration VDV</source>
        <translation>Vibrations transmises à l&apos;ensemble du corps (VDV)</translation>
    </message>
    <message>
        <source>Custom RMS</source>
        <translation>Personnalisé (RMS)</translation>
    </message>
    <message>
        <source>Custom VDV</source>
        <translation>Personnalisé (VDV)</translation>
    </message>
    <message>
        <source>The settings held action and limit values that cannot be used: an action value must be above 0 and below its limit value. These were replaced by their defaults:</source>
        <translation>Les paramètres contenaient des valeurs d&apos;action et des valeurs limites inutilisables : une valeur d&apos;action doit être supérieure à 0 et inférieure à sa valeur limite. Elles ont été remplacées par leurs valeurs par défaut :</translation>
    </message>
    <message>
        <source>The values can be changed in Settings, on the Criteria tab.</source>
        <translation>Les valeurs peuvent être modifiées dans Paramètres, sur l&apos;onglet Critères.</translation>
    </message>
    <message>
        <source>%1: action value %2 %5 and limit value %3 %5, now %4 and %6 %5</source>
        <translation>%1 : valeur d&apos;action %2 %5 et valeur limite %3 %5, désormais %4 et %6 %5</translation>
    </message>
</context>
<context>
    <name>RegisterCommand</name>
    <message>
        <source>Actions:</source>
        <translation>Actions :</translation>
    </message>
    <message>
        <source>Measurements are named by the Id that `measurements` and `unassigned` list. Nothing is deleted: a removed
or reassigned measurement stays in the register, marked, and `history` lists every correction.
CSV starts with a UTF-8 byte-order mark (--no-bom leaves it out); text cells a spreadsheet would take for a
formula start with an apostrophe.</source>
        <translation>Les mesures sont désignées par l&apos;Id que listent `measurements` et `unassigned`. Rien n&apos;est effacé : une mesure
retirée ou réattribuée reste dans le registre, marquée, et `history` liste chaque correction.
Le CSV commence par un indicateur d&apos;ordre des octets UTF-8 (--no-bom l&apos;omet) ; les cellules de texte qu&apos;un
tableur prendrait pour une formule commencent par une apostrophe.</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>impossible de lire %1</translation>
    </message>
    <message>
        <source>%1 added, %2 already held</source>
        <translation>Mesures ajoutées : %1, déjà présentes : %2</translation>
    </message>
    <message>
        <source>, %1 skipped: no real date</source>
        <translation>, ignorées faute de date réelle : %1</translation>
    </message>
    <message>
        <source>, %1 skipped (not hand-arm or whole-body, deleted, excluded or unreadable)</source>
        <translation>, ignorées (ni main-bras ni corps entier, supprimées, exclues ou illisibles) : %1</translation>
    </message>
    <message>
        <source>, %1 under no employee&apos;s name (see: register unassigned)</source>
        <translation>, sans nom de salarié : %1 (voir : register unassigned)</translation>
    </message>
    <message>
        <source>, %1 with a name, tool or location cut to %2 characters</source>
        <translation>, avec un nom, un outil ou un lieu tronqué à %2 caractères : %1</translation>
    </message>
    <message>
        <source>1 measurement of %1 reassigned from %2 to %3</source>
        <translation>1 mesure de %1 réattribuée de %2 à %3</translation>
    </message>
    <message>
        <source>%1 measurements of %2 reassigned from %3 to %4</source>
        <translation>%1 mesures de %2 réattribuées de %3 à %4</translation>
    </message>
    <message>
        <source>1 measurement of %1 is held under %2 and now reads %3: run again with --reassign to correct it</source>
        <translation>1 mesure de %1 est enregistrée au nom de %2 et porte maintenant le nom %3 : relancez avec --reassign pour la corriger</translation>
    </message>
    <message>
        <source>%1 measurements of %2 are held under %3 and now read %4: run again with --reassign to correct them</source>
        <translation>%1 mesures de %2 sont enregistrées au nom de %3 et portent maintenant le nom %4 : relancez avec --reassign pour les corriger</translation>
    </message>
    <message>
        <source>this build prints no PDF reports (built without the desktop program)</source>
        <translation>cette version n&apos;imprime pas de rapports PDF (compilée sans le programme de bureau)</translation>
    </message>
    <message>
        <source>The register: an SQLite file or postgresql://USER@HOST[:PORT]/DBNAME.</source>
        <translation>Le registre : un fichier SQLite ou postgresql://USER@HOST[:PORT]/DBNAME.</translation>
    </message>
    <message>
        <source>Print the table as CSV.</source>
        <translation>Afficher le tableau au format CSV.</translation>
    </message>
    <message>
        <source>With --csv: no UTF-8 byte-order mark.</source>
        <translation>Avec --csv : sans indicateur d&apos;ordre des octets UTF-8.</translation>
    </message>
    <message>
        <source>Print the table as a PDF report.</source>
        <translation>Imprimer le tableau dans un rapport PDF.</translation>
    </message>
    <message>
        <source>With export: the workbook to write.</source>
        <translation>Avec export : le classeur à écrire.</translation>
    </message>
    <message>
        <source>Days above the action value that call for surveillance.</source>
        <translation>Jours au-dessus de la valeur d&apos;action à partir desquels une surveillance de la santé s&apos;impose.</translation>
    </message>
    <message>
        <source>The day the surveillance&apos;s twelve months end.</source>
        <translation>Le jour où se terminent les douze mois de la surveillance de la santé.</translation>
    </message>
    <message>
        <source>Only the hand-arm days or measurements.</source>
        <translation>Seulement les jours ou les mesures main-bras.</translation>
    </message>
    <message>
        <source>Only the whole-body days or measurements.</source>
        <translation>Seulement les jours ou les mesures corps entier.</translation>
    </message>
    <message>
        <source>With add: apply the corrections a corrected datafile shows.</source>
        <translation>Avec add : appliquer les corrections que montre un fichier de données corrigé.</translation>
    </message>
    <message>
        <source>With measurements: list the removed and reassigned ones too.</source>
        <translation>Avec measurements : lister aussi les mesures retirées et réattribuées.</translation>
    </message>
    <message>
        <source>With reassign: the employee to reassign to.</source>
        <translation>Avec reassign : le salarié à qui réattribuer les mesures.</translation>
    </message>
    <message>
        <source>Why a correction is made (every correction needs one).</source>
        <translation>Le motif de la correction (toute correction en exige un).</translation>
    </message>
    <message>
        <source>--min-days takes a whole number of at least 1</source>
        <translation>--min-days attend un nombre entier d&apos;au moins 1</translation>
    </message>
    <message>
        <source>--as-of takes a date YYYY-MM-DD</source>
        <translation>--as-of attend une date au format YYYY-MM-DD</translation>
    </message>
    <message>
        <source>name an action (add, employees, employee, ...)</source>
        <translation>indiquez une action (add, employees, employee, ...)</translation>
    </message>
    <message>
        <source>unknown action %1</source>
        <translation>action inconnue %1</translation>
    </message>
    <message>
        <source>wrong number of arguments for %1</source>
        <translation>nombre d&apos;arguments incorrect pour %1</translation>
    </message>
    <message>
        <source>export needs --xlsx OUT</source>
        <translation>export exige --xlsx OUT</translation>
    </message>
    <message>
        <source>--pdf goes with employees, employee, tools or surveillance, not with --csv</source>
        <translation>--pdf s&apos;emploie avec employees, employee, tools ou surveillance, pas avec --csv</translation>
    </message>
    <message>
        <source>--to goes with reassign, and reassign needs it</source>
        <translation>--to s&apos;emploie avec reassign, qui l&apos;exige</translation>
    </message>
    <message>
        <source>--reason goes with the corrections, and every correction needs it</source>
        <translation>--reason s&apos;emploie avec les corrections, et toute correction l&apos;exige</translation>
    </message>
    <message>
        <source>--reassign goes with add</source>
        <translation>--reassign s&apos;emploie avec add</translation>
    </message>
    <message>
        <source>--no-bom goes with --csv</source>
        <translation>--no-bom s&apos;emploie avec --csv</translation>
    </message>
    <message>
        <source>%1 is no measurement Id (the numbers `register measurements NAME` lists)</source>
        <translation>%1 n&apos;est pas un Id de mesure (les numéros que liste `register measurements NAME`)</translation>
    </message>
    <message>
        <source>a correction needs a reason (--reason TEXT)</source>
        <translation>une correction exige un motif (--reason TEXT)</translation>
    </message>
    <message>
        <source>--db holds a password, which every user of this computer can read in the list of processes and the shell keeps in its history. Leave it out (%1) and put it in ~/.pgpass (HOST:PORT:DBNAME:USER:PASSWORD, mode 0600), or in the environment variable PGPASSWORD for one command, or give it when the Register page of the desktop program asks for it.</source>
        <translation>--db contient un mot de passe, que tout utilisateur de cet ordinateur peut lire dans la liste des processus et que le shell conserve dans son historique. Retirez-le (%1) et placez-le dans ~/.pgpass (HOST:PORT:DBNAME:USER:PASSWORD, mode 0600), ou pour une seule commande dans la variable d&apos;environnement PGPASSWORD, ou saisissez-le quand la page Registre du programme de bureau le demande.</translation>
    </message>
    <message>
        <source>there is no register %1 (`tremora-cli register --db FILE add DATAFILE...` makes one)</source>
        <translation>il n&apos;y a pas de registre %1 (`tremora-cli register --db FILE add DATAFILE...` en crée un)</translation>
    </message>
    <message>
        <source>1 measurement removed</source>
        <translation>1 mesure retirée</translation>
    </message>
    <message>
        <source>%1 measurements removed</source>
        <translation>%1 mesures retirées</translation>
    </message>
    <message>
        <source>1 measurement reassigned</source>
        <translation>1 mesure réattribuée</translation>
    </message>
    <message>
        <source>%1 measurements reassigned</source>
        <translation>%1 mesures réattribuées</translation>
    </message>
    <message>
        <source>1 measurement moved</source>
        <translation>1 mesure déplacée</translation>
    </message>
    <message>
        <source>%1 measurements moved</source>
        <translation>%1 mesures déplacées</translation>
    </message>
    <message>
        <source>no employee %1 in the register %2</source>
        <translation>aucun salarié %1 dans le registre %2</translation>
    </message>
    <message>
        <source>Whole-body days</source>
        <translation>Jours corps entier</translation>
    </message>
    <message>
        <source>Hand-arm days</source>
        <translation>Jours main-bras</translation>
    </message>
    <message>
        <source>%1 has no whole-body days in the register</source>
        <translation>%1 n&apos;a aucun jour corps entier dans le registre</translation>
    </message>
    <message>
        <source>%1 has no hand-arm days in the register</source>
        <translation>%1 n&apos;a aucun jour main-bras dans le registre</translation>
    </message>
    <message>
        <source>Numbers are written with &quot;.&quot; between fields of &quot;,&quot;; --csv-locale LOCALE
(de_DE, fr_FR, ...) writes them with that locale&apos;s decimal separator, and &quot;;&quot; between fields where it is &quot;,&quot;.</source>
        <translation>Les nombres sont écrits avec « . » dans des champs séparés par « , » ; --csv-locale LOCALE
(de_DE, fr_FR, ...) les écrit avec le séparateur décimal de ces paramètres, et « ; » entre les champs lorsque celui-ci est « , ».</translation>
    </message>
    <message>
        <source>With --csv: numbers with the decimal separator of LOCALE (de_DE, fr_FR, ...).</source>
        <translation>Avec --csv : nombres avec le séparateur décimal de LOCALE (de_DE, fr_FR, ...).</translation>
    </message>
    <message>
        <source>--csv-locale goes with --csv</source>
        <translation>--csv-locale va avec --csv</translation>
    </message>
    <message>
        <source>nothing was added</source>
        <translation>rien n&apos;a été ajouté</translation>
    </message>
</context>
<context>
    <name>RegisterTables</name>
    <message>
        <source>Employee</source>
        <translation>Salarié(e)</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Jours</translation>
    </message>
    <message>
        <source>Days above EAV</source>
        <translation>Jours au-dessus de la valeur d&apos;action</translation>
    </message>
    <message>
        <source>Days above ELV</source>
        <translation>Jours au-dessus de la valeur limite</translation>
    </message>
    <message>
        <source>Highest points</source>
        <translation>Points maximum</translation>
    </message>
    <message>
        <source>Last day</source>
        <translation>Dernier jour</translation>
    </message>
    <message>
        <source>Hours of use</source>
        <translation>Heures d&apos;utilisation</translation>
    </message>
    <message>
        <source>Days above VDV EAV</source>
        <translation>Jours au-dessus de la valeur d&apos;action VDV</translation>
    </message>
    <message>
        <source>Days above VDV ELV</source>
        <translation>Jours au-dessus de la valeur limite VDV</translation>
    </message>
    <message>
        <source>Latest points</source>
        <translation>Derniers points</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Mesures</translation>
    </message>
    <message>
        <source>A(8)</source>
        <translation>A(8)</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>VDV</source>
        <translation>VDV</translation>
    </message>
    <message>
        <source>Last day above EAV</source>
        <translation>Dernier jour au-dessus de la valeur d&apos;action</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Outil</translation>
    </message>
    <message>
        <source>Median (m/s²)</source>
        <translation>Médiane (m/s²)</translation>
    </message>
    <message>
        <source>Highest (m/s²)</source>
        <translation>Maximum (m/s²)</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>Magnitude (m/s²)</source>
        <translation>Valeur vibratoire (m/s²)</translation>
    </message>
    <message>
        <source>Exposure (h)</source>
        <translation>Durée d&apos;exposition (h)</translation>
    </message>
    <message>
        <source>A(8) (m/s²)</source>
        <translation>A(8) (m/s²)</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Added (UTC)</source>
        <translation>Ajoutée (UTC)</translation>
    </message>
    <message>
        <source>Added by</source>
        <translation>Ajoutée par</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Retirée</translation>
    </message>
    <message>
        <source>When (UTC)</source>
        <translation>Date et heure (UTC)</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Mesure</translation>
    </message>
    <message>
        <source>Old value</source>
        <translation>Ancienne valeur</translation>
    </message>
    <message>
        <source>New value</source>
        <translation>Nouvelle valeur</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>Whole-body</source>
        <translation>Corps entier</translation>
    </message>
    <message>
        <source>Hand-arm</source>
        <translation>Main-bras</translation>
    </message>
</context>
<context>
    <name>ReportCommand</name>
    <message>
        <source>Print a report of a datafile&apos;s group, every group, a location or snapshots into a PDF,
as the desktop program&apos;s Export as PDF does.</source>
        <translation>Imprimer dans un PDF le rapport d&apos;un groupe d&apos;un fichier de données, de tous les groupes, d&apos;un point de mesure ou d&apos;instantanés,
comme le fait Exporter en PDF dans le programme de bureau.</translation>
    </message>
    <message>
        <source>The PDF file to write; - for standard output.</source>
        <translation>Le fichier PDF à écrire ; - pour la sortie standard.</translation>
    </message>
    <message>
        <source>The measurement display of that group.</source>
        <translation>L&apos;affichage des mesures de ce groupe.</translation>
    </message>
    <message>
        <source>With --group: the tab (default calculator).</source>
        <translation>Avec --group : l&apos;onglet (calculator par défaut).</translation>
    </message>
    <message>
        <source>With --group: the measurement selected (from 1).</source>
        <translation>Avec --group : la mesure sélectionnée (à partir de 1).</translation>
    </message>
    <message>
        <source>The calculator of every group.</source>
        <translation>Le calculateur de chaque groupe.</translation>
    </message>
    <message>
        <source>A legacy location&apos;s table.</source>
        <translation>Le tableau d&apos;un point de mesure à l&apos;ancien format.</translation>
    </message>
    <message>
        <source>With --location: its chart instead.</source>
        <translation>Avec --location : son graphique à la place.</translation>
    </message>
    <message>
        <source>An octave snapshot.</source>
        <translation>Un instantané par octaves.</translation>
    </message>
    <message>
        <source>Two snapshots compared, SECOND against FIRST.</source>
        <translation>Deux instantanés comparés, SECOND par rapport à FIRST.</translation>
    </message>
    <message>
        <source>--compare takes two snapshot names</source>
        <translation>--compare attend les noms de deux instantanés</translation>
    </message>
    <message>
        <source>--tab takes %1, not %2</source>
        <translation>--tab attend %1, pas %2</translation>
    </message>
    <message>
        <source>--row takes a measurement number from 1</source>
        <translation>--row attend un numéro de mesure à partir de 1</translation>
    </message>
    <message>
        <source>name one datafile</source>
        <translation>indiquez un fichier de données</translation>
    </message>
    <message>
        <source>name the PDF to write (--out REPORT.pdf, or - for standard output)</source>
        <translation>indiquez le PDF à écrire (--out REPORT.pdf, ou - pour la sortie standard)</translation>
    </message>
    <message>
        <source>choose one of --group, --all-groups, --location, --snapshot and --compare</source>
        <translation>choisissez une des options --group, --all-groups, --location, --snapshot et --compare</translation>
    </message>
    <message>
        <source>--tab and --row go with --group</source>
        <translation>--tab et --row s&apos;emploient avec --group</translation>
    </message>
    <message>
        <source>--chart goes with --location</source>
        <translation>--chart s&apos;emploie avec --location</translation>
    </message>
    <message>
        <source>%1 has no groups</source>
        <translation>%1 ne contient aucun groupe</translation>
    </message>
    <message>
        <source>no group named %1 in %2</source>
        <translation>aucun groupe nommé %1 dans %2</translation>
    </message>
    <message>
        <source>the group %1 has no measurements</source>
        <translation>le groupe %1 ne contient aucune mesure</translation>
    </message>
    <message>
        <source>the group %1 has %2 measurements, not %3</source>
        <translation>le groupe %1 compte %2 mesures, pas %3</translation>
    </message>
    <message>
        <source>the group %1 has no %2 tab</source>
        <translation>le groupe %1 n&apos;a pas d&apos;onglet %2</translation>
    </message>
    <message>
        <source>no location named &quot;%1&quot; in %2</source>
        <translation>aucun point de mesure nommé « %1 » dans %2</translation>
    </message>
    <message>
        <source>no snapshot named &quot;%1&quot; in %2</source>
        <translation>aucun instantané nommé « %1 » dans %2</translation>
    </message>
    <message>
        <source>Vibration measurement report</source>
        <translation>Rapport de mesure des vibrations</translation>
    </message>
</context>
<context>
    <name>ResaveCommand</name>
    <message>
        <source>Open the datafile IN and write its folders to OUT, in the layout OUT&apos;s name calls for
(.cd5, .cd3 or .cd8).</source>
        <translation>Ouvrir le fichier de données IN et écrire ses dossiers dans OUT, au format qu&apos;appelle le nom de OUT
(.cd5, .cd3 ou .cd8).</translation>
    </message>
    <message>
        <source>name the datafile to read and the file to write</source>
        <translation>indiquez le fichier de données à lire et le fichier à écrire</translation>
    </message>
    <message>
        <source>%1 holds no folders; nothing written</source>
        <translation>%1 ne contient aucun dossier ; rien n&apos;a été écrit</translation>
    </message>
</context>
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
<context>
    <name>frmHelp</name>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Texte d&apos;aide</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Open one of the datafiles opened last</source>
        <translation>Ouvrir l&apos;un des derniers fichiers de données ouverts</translation>
    </message>
    <message>
        <source>Add the measurements of the folder shown to the exposure register</source>
        <translation>Ajouter les mesures du dossier affiché au registre des expositions</translation>
    </message>
    <message>
        <source>Group the folder&apos;s measurements another way</source>
        <translation>Regrouper autrement les mesures du dossier</translation>
    </message>
    <message>
        <source>Group the folder&apos;s measurements by %1</source>
        <translation>Regrouper les mesures du dossier par %1</translation>
    </message>
    <message>
        <source>The measurement&apos;s employee, tool, location and record</source>
        <translation>Le salarié, l&apos;outil, le lieu et l&apos;enregistrement de la mesure</translation>
    </message>
    <message>
        <source>Show the exposure register&apos;s employees, days and surveillance</source>
        <translation>Afficher les salariés, les jours et la surveillance du registre des expositions</translation>
    </message>
    <message>
        <source>group</source>
        <translation>groupe</translation>
    </message>
    <message>
        <source>groups</source>
        <translation>groupes</translation>
    </message>
    <message>
        <source>measurement</source>
        <translation>mesure</translation>
    </message>
    <message>
        <source>measurements</source>
        <translation>mesures</translation>
    </message>
    <message>
        <source>Folder %1: %2</source>
        <translation>Dossier %1 : %2</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1, %2 : %3</translation>
    </message>
    <message>
        <source>Location %1</source>
        <translation>Emplacement %1</translation>
    </message>
    <message>
        <source>Octave snapshot %1</source>
        <translation>Instantané d&apos;octaves %1</translation>
    </message>
</context>
</TS>

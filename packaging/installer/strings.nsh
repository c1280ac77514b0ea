; The installer's own texts, in every language the program ships.

LangString APP_IS_RUNNING ${LANG_ENGLISH} "Relaydesk is running. Close it (also from the notification area), then choose Retry."
LangString APP_IS_RUNNING ${LANG_GERMAN} "Relaydesk wird ausgeführt. Schließen Sie das Programm (auch im Infobereich) und wählen Sie dann „Wiederholen“."
LangString APP_IS_RUNNING ${LANG_SPANISH} "Relaydesk se está ejecutando. Ciérralo (también desde el área de notificación) y elige Reintentar."
LangString APP_IS_RUNNING ${LANG_JAPANESE} "Relaydesk が実行中です。Relaydesk を終了してから (通知領域のアイコンも含む)、[再試行] を選んでください。"
LangString APP_IS_RUNNING ${LANG_KOREAN} "Relaydesk가 실행 중입니다. 알림 영역에 있는 경우를 포함해 Relaydesk를 닫은 다음 [다시 시도]를 선택하세요."
LangString APP_IS_RUNNING ${LANG_PORTUGUESEBR} "O Relaydesk está em execução. Feche-o (inclusive na área de notificação) e escolha Repetir."
LangString APP_IS_RUNNING ${LANG_SIMPCHINESE} "Relaydesk 正在运行。请关闭它(包括通知区域中的图标)，然后选择“重试”。"

; Why a silent run stopped, on its standard error stream; followed by one of the two texts below.
LangString APP_IS_RUNNING_SILENT ${LANG_ENGLISH} "Relaydesk is running, so nothing was changed. Close it (also from the notification area), then run this again."
LangString APP_IS_RUNNING_SILENT ${LANG_GERMAN} "Relaydesk wird ausgeführt, daher wurde nichts geändert. Schließen Sie das Programm (auch im Infobereich) und starten Sie den Vorgang erneut."
LangString APP_IS_RUNNING_SILENT ${LANG_SPANISH} "Relaydesk se está ejecutando, así que no se ha cambiado nada. Ciérralo (también desde el área de notificación) y vuelve a ejecutar esto."
LangString APP_IS_RUNNING_SILENT ${LANG_JAPANESE} "Relaydesk が実行中のため、何も変更されませんでした。Relaydesk を終了してから (通知領域のアイコンも含む)、もう一度実行してください。"
LangString APP_IS_RUNNING_SILENT ${LANG_KOREAN} "Relaydesk가 실행 중이어서 아무것도 변경하지 않았습니다. 알림 영역에 있는 경우를 포함해 Relaydesk를 닫은 다음 다시 실행하세요."
LangString APP_IS_RUNNING_SILENT ${LANG_PORTUGUESEBR} "O Relaydesk está em execução, então nada foi alterado. Feche-o (inclusive na área de notificação) e execute isto novamente."
LangString APP_IS_RUNNING_SILENT ${LANG_SIMPCHINESE} "Relaydesk 正在运行，因此未做任何更改。请关闭它(包括通知区域中的图标)，然后重新运行。"

; What was found running: the program file of this folder ($R4, process id $R5) ...
LangString APP_RUNNING_FROM_FOLDER ${LANG_ENGLISH} "Running: $R4 (process $R5)"
LangString APP_RUNNING_FROM_FOLDER ${LANG_GERMAN} "Wird ausgeführt: $R4 (Prozess $R5)"
LangString APP_RUNNING_FROM_FOLDER ${LANG_SPANISH} "En ejecución: $R4 (proceso $R5)"
LangString APP_RUNNING_FROM_FOLDER ${LANG_JAPANESE} "実行中: $R4 (プロセス $R5)"
LangString APP_RUNNING_FROM_FOLDER ${LANG_KOREAN} "실행 중: $R4 (프로세스 $R5)"
LangString APP_RUNNING_FROM_FOLDER ${LANG_PORTUGUESEBR} "Em execução: $R4 (processo $R5)"
LangString APP_RUNNING_FROM_FOLDER ${LANG_SIMPCHINESE} "正在运行: $R4 (进程 $R5)"

; ... or a copy elsewhere in this session, known by its single-instance mutex.
LangString APP_RUNNING_IN_SESSION ${LANG_ENGLISH} "A copy of Relaydesk is running in this session."
LangString APP_RUNNING_IN_SESSION ${LANG_GERMAN} "In dieser Sitzung wird eine Kopie von Relaydesk ausgeführt."
LangString APP_RUNNING_IN_SESSION ${LANG_SPANISH} "Hay una copia de Relaydesk en ejecución en esta sesión."
LangString APP_RUNNING_IN_SESSION ${LANG_JAPANESE} "このセッションで Relaydesk のコピーが実行中です。"
LangString APP_RUNNING_IN_SESSION ${LANG_KOREAN} "이 세션에서 Relaydesk 사본이 실행 중입니다."
LangString APP_RUNNING_IN_SESSION ${LANG_PORTUGUESEBR} "Uma cópia do Relaydesk está em execução nesta sessão."
LangString APP_RUNNING_IN_SESSION ${LANG_SIMPCHINESE} "此会话中有一个 Relaydesk 副本正在运行。"

LangString REMOVE_DATA ${LANG_ENGLISH} "Remove my rows, settings and snippets"
LangString REMOVE_DATA ${LANG_GERMAN} "Meine Zeilen, Einstellungen und Textbausteine entfernen"
LangString REMOVE_DATA ${LANG_SPANISH} "Quitar mis filas, configuración y fragmentos"
LangString REMOVE_DATA ${LANG_JAPANESE} "行、設定、スニペットも削除する"
LangString REMOVE_DATA ${LANG_KOREAN} "내 행, 설정 및 스니펫 제거"
LangString REMOVE_DATA ${LANG_PORTUGUESEBR} "Remover minhas linhas, configurações e trechos"
LangString REMOVE_DATA ${LANG_SIMPCHINESE} "删除我的行、设置和片段"

LangString REMOVE_DATA_DESCRIPTION ${LANG_ENGLISH} "Also deletes Relaydesk.dat, Relaydesk.ini, RelaydeskSnippets.json and the pattern files in the program folder. Leave it unticked to keep them for a later installation."
LangString REMOVE_DATA_DESCRIPTION ${LANG_GERMAN} "Löscht auch Relaydesk.dat, Relaydesk.ini, RelaydeskSnippets.json und die Musterdateien im Programmordner. Lassen Sie das Kästchen leer, um sie für eine spätere Installation zu behalten."
LangString REMOVE_DATA_DESCRIPTION ${LANG_SPANISH} "También elimina Relaydesk.dat, Relaydesk.ini, RelaydeskSnippets.json y los archivos de patrones de la carpeta del programa. Déjalo sin marcar para conservarlos para una instalación posterior."
LangString REMOVE_DATA_DESCRIPTION ${LANG_JAPANESE} "プログラム フォルダーの Relaydesk.dat、Relaydesk.ini、RelaydeskSnippets.json とパターン ファイルも削除します。後で再インストールするときのために残す場合は、チェックを外したままにしてください。"
LangString REMOVE_DATA_DESCRIPTION ${LANG_KOREAN} "프로그램 폴더의 Relaydesk.dat, Relaydesk.ini, RelaydeskSnippets.json 및 패턴 파일도 삭제합니다. 나중에 다시 설치할 때 쓰려면 선택하지 마세요."
LangString REMOVE_DATA_DESCRIPTION ${LANG_PORTUGUESEBR} "Também exclui Relaydesk.dat, Relaydesk.ini, RelaydeskSnippets.json e os arquivos de padrões da pasta do programa. Deixe desmarcado para mantê-los para uma instalação futura."
LangString REMOVE_DATA_DESCRIPTION ${LANG_SIMPCHINESE} "同时删除程序文件夹中的 Relaydesk.dat、Relaydesk.ini、RelaydeskSnippets.json 和模式文件。若要保留它们以便日后重新安装，请不要勾选。"
